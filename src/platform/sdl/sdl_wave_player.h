#pragma once

#include "platform/sdl/sdl_audio_device.h"
#include "platform/services/wave_player.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::sdl {

enum class WaveRead {
    Ok,
    NotAWave, // the bytes cannot be read as a WAV file
    CannotConvert, // a WAV file in a form that cannot be converted (SDL_GetError says why)
};

// The sound of a WAV file held in memory, converted to `channels` channels
// of 16-bit samples at `rate` samples a second, into `samples`. No size that
// the file claims makes it allocate beyond what the file holds.
WaveRead read_wave(
    std::span<const std::uint8_t> file, int channels, int rate, std::vector<std::int16_t>& samples);

// The click: a WAV file converted once to the audio device's format, held in
// memory and mixed into the device's output when played.
class SdlWavePlayer final : public WavePlayer, private AudioSource {
public:
    static std::unique_ptr<SdlWavePlayer> create(SdlAudioDevice& device)
    {
        return std::unique_ptr<SdlWavePlayer>(new SdlWavePlayer(device));
    }
    ~SdlWavePlayer() override;

    bool open(const std::string& path) override;
    void close() override;
    void play() override;

private:
    explicit SdlWavePlayer(SdlAudioDevice& device)
        : m_device(device)
    {
    }
    void mix_into(std::int16_t* mix, std::size_t frames) override;

    SdlAudioDevice& m_device;
    bool m_attached { false };
    // Written by the GUI thread only while detached; read by the audio thread.
    std::vector<std::int16_t> m_samples;
    // The next sample to play; at the end (or past it) the sound is silent.
    std::atomic<std::size_t> m_next { 0 };
};

}
