#pragma once

#include "content_sources.h"

#include <span>
#include <string>
#include <string_view>

namespace contentgen {

inline constexpr int clip_frames_per_second = 15;
inline constexpr double min_clip_seconds = 5.0;
inline constexpr double max_clip_seconds = 30.0;
inline constexpr double min_intro_seconds = 6.0;
inline constexpr double max_intro_seconds = 12.0;

// A lesson clip of the technique that `subject` (UTF-8, from content/media.txt)
// names, 320x240: each step of the lesson spoken while the hands repeat its
// movement, then a closing summary. It lasts as long as the speech plus the
// opening and the summary, at least min_clip_seconds; a lesson that would
// need more than max_clip_seconds is refused. `work_name` keeps temporary
// files of clips made at the same time apart. Throws platform::Error.
// Its narration is spoken with `pronunciations`.
void write_technique_clip(const std::string& path, std::string_view subject, const std::string& work_name,
    std::span<const Pronunciation> pronunciations);

// The intro the program plays at start, full-screen size with a spoken
// welcome, between min_intro_seconds and max_intro_seconds long; written as
// AVI whatever the extension of `path`.
void write_title_clip(const std::string& path, std::span<const Pronunciation> pronunciations);

// What the intro says.
std::string_view intro_narration();

}
