#pragma once

#include <string>
#include <string_view>

namespace contentgen {

inline constexpr int clip_frames_per_second = 15;
inline constexpr double min_clip_seconds = 5.0;
inline constexpr double max_clip_seconds = 20.0;
inline constexpr double title_clip_seconds = 3.6;

// A clip of the technique that `subject` (UTF-8, from content/media.txt)
// names: the animation with the subject as its title and the spoken
// commentary as its sound. It lasts as long as the speech plus a short pause,
// between min_clip_seconds and max_clip_seconds. `work_name` keeps temporary
// files of clips made at the same time apart. Throws platform::Error.
void write_technique_clip(const std::string& path, std::string_view subject, const std::string& work_name);

// The title clip the program plays at start, title_clip_seconds long, written
// as AVI whatever the extension of `path`.
void write_title_clip(const std::string& path);

}
