// The click sound: a WAV file read as the program reads click.wav.

#include "platform/sdl/sdl_wave_player.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    std::vector<std::uint8_t> samples;
    (void)platform::sdl::read_wave(std::span(data, size), samples);
    return 0;
}
