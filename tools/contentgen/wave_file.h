#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace contentgen {

// 16-bit PCM sound; samples of all channels interleaved.
struct PcmSound {
    int sample_rate { 22050 };
    int channels { 1 };
    std::vector<std::int16_t> samples;
};

// A canonical RIFF WAVE file (one "fmt " and one "data" chunk).
std::vector<std::uint8_t> encode_wav(const PcmSound& sound);

// Reads a 16-bit PCM WAVE file; nothing when it is anything else. A "data"
// chunk whose size runs past the end (a streamed file) is read to the end.
std::optional<PcmSound> decode_wav(std::span<const std::uint8_t> data);

}
