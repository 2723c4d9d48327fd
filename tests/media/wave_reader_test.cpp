// The click sound's reader: a WAV file in memory, converted to the device format.

#include "platform/sdl/sdl_include.h"
#include "platform/sdl/sdl_wave_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::sdl::read_wave;
using platform::sdl::WaveRead;

// A RIFF WAV of 16-bit PCM whose data chunk claims `claimed` bytes and holds `samples`.
std::vector<std::uint8_t> pcm_wave(
    int channels, int rate, const std::vector<std::int16_t>& samples, std::uint32_t claimed)
{
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(four[i]));
    };
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    std::uint32_t const data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    text("RIFF");
    u32(36 + data_bytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint32_t>(channels * 2));
    u16(16);
    text("data");
    u32(claimed);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

// Records the largest block SDL asks for, passing every call on to SDL's own functions.
struct LargestSdlAllocation {
    static inline SDL_malloc_func s_malloc = nullptr;
    static inline SDL_calloc_func s_calloc = nullptr;
    static inline SDL_realloc_func s_realloc = nullptr;
    static inline SDL_free_func s_free = nullptr;
    static inline std::size_t s_largest = 0;

    LargestSdlAllocation()
    {
        SDL_GetMemoryFunctions(&s_malloc, &s_calloc, &s_realloc, &s_free);
        s_largest = 0;
        SDL_SetMemoryFunctions(
            [](std::size_t size) {
                s_largest = std::max(s_largest, size);
                return s_malloc(size);
            },
            [](std::size_t count, std::size_t size) {
                s_largest = std::max(s_largest, count * size);
                return s_calloc(count, size);
            },
            [](void* memory, std::size_t size) {
                s_largest = std::max(s_largest, size);
                return s_realloc(memory, size);
            },
            [](void* memory) { s_free(memory); });
    }
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(s_malloc, s_calloc, s_realloc, s_free); }
    std::size_t largest() const { return s_largest; }
};

TEST(WaveReader, ConvertsToTheDeviceFormat)
{
    std::vector<std::int16_t> const tone = { 0, 1000, 2000, 3000, -3000, -2000, -1000, 0 };
    std::vector<std::int16_t> samples;
    ASSERT_EQ(read_wave(pcm_wave(1, 22050, tone, 16), 2, 22050, samples), WaveRead::Ok);
    // Mono to stereo at the same rate: every sample twice.
    ASSERT_EQ(samples.size(), 2 * tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        EXPECT_EQ(samples[2 * i], tone[i]) << i;
        EXPECT_EQ(samples[2 * i + 1], tone[i]) << i;
    }
}

// No sound, or less than one sample of it: nothing to play.
TEST(WaveReader, ASoundOfNoWholeSampleHasNoSamples)
{
    std::vector<std::uint8_t> half_a_sample = pcm_wave(1, 8000, {}, 1);
    half_a_sample.push_back(0x7F);
    for (const auto& file : { pcm_wave(1, 8000, {}, 0), half_a_sample }) {
        std::vector<std::int16_t> samples { 1, 2, 3 };
        EXPECT_EQ(read_wave(file, 2, 44100, samples), WaveRead::Ok);
        EXPECT_TRUE(samples.empty());
    }
}

// 8 KB of sound at one sample a second would take 700 MB at the device's rate.
TEST(WaveReader, ASoundThatWouldConvertToMoreThanAClipIsRefused)
{
    std::vector<std::int16_t> const long_tone(4000, 1000);
    std::vector<std::int16_t> samples { 1, 2, 3 };
    EXPECT_EQ(read_wave(pcm_wave(1, 1, long_tone, 8000), 2, 44100, samples), WaveRead::CannotConvert);
    EXPECT_TRUE(samples.empty());
}

TEST(WaveReader, RefusesWhatIsNotAWave)
{
    std::vector<std::int16_t> samples { 1, 2, 3 };
    std::string const text = "RIFF, but not a sound";
    std::vector<std::uint8_t> const not_a_wave(text.begin(), text.end());
    EXPECT_EQ(read_wave({}, 2, 44100, samples), WaveRead::NotAWave);
    EXPECT_EQ(read_wave(not_a_wave, 2, 44100, samples), WaveRead::NotAWave);
    EXPECT_TRUE(samples.empty());
}

// A 54-byte file whose data chunk claims 4 GiB: read as far as it goes,
// without allocating what it claims.
TEST(WaveReader, AChunkClaimingMoreThanTheFileHoldsAllocatesOnlyWhatItHolds)
{
    std::vector<std::int16_t> const tone = { 100, 200, 300, 400, 500 };
    std::vector<std::uint8_t> const file = pcm_wave(1, 8000, tone, 0xFFFFFFF0);
    ASSERT_EQ(file.size(), 54u);
    std::vector<std::int16_t> samples;
    LargestSdlAllocation allocations;
    WaveRead const read = read_wave(file, 1, 8000, samples);
    EXPECT_LT(allocations.largest(), 64u * 1024);
    ASSERT_EQ(read, WaveRead::Ok);
    EXPECT_EQ(samples, tone);
}

}
