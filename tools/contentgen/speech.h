#pragma once

#include "content_sources.h"
#include "wave_file.h"

#include <span>
#include <string>

namespace contentgen {

inline constexpr int speech_sample_rate = 22050;

// Speaks Russian text with espeak-ng (voice "ru", 150 words a minute), the
// words of `pronunciations` as their phonemes, and returns it as mono 16-bit
// sound at speech_sample_rate. `work_name` names the temporary file uniquely
// among speeches made at the same time. Throws platform::Error when espeak-ng
// cannot be run or writes no usable sound.
PcmSound speak_russian(
    const std::string& utf8_text, const std::string& work_name, std::span<const Pronunciation> pronunciations);

// Converts 16-bit sound to mono at `sample_rate` (libswresample); unchanged
// when it already is.
PcmSound to_mono(const PcmSound& sound, int sample_rate);

}
