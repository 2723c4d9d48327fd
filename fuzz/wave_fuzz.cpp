// The click sound: a WAV file read and converted to the audio device's
// format as the program reads click.wav.

#include "platform/sdl/sdl_wave_player.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::int16_t> samples;
    // The device's usual format, then one that needs every conversion step.
    (void)platform::sdl::read_wave(std::span(data, size), 2, 44100, samples);
    (void)platform::sdl::read_wave(std::span(data, size), 1, 8000, samples);
    return 0;
}
