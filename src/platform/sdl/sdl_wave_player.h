#pragma once

#include "platform/wave_player.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::sdl {

// The samples of a WAV file held in memory, read as open() reads the file;
// false when it cannot be read as one.
bool read_wave(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& samples);

// The click: a WAV file held in memory and queued on its own audio device.
// Without an audio device the program runs silent.
class SdlWavePlayer final : public WavePlayer {
public:
    static std::unique_ptr<SdlWavePlayer> create() { return std::unique_ptr<SdlWavePlayer>(new SdlWavePlayer()); }
    ~SdlWavePlayer() override;

    bool open(const std::string& path) override;
    void close() override;
    void play() override;

private:
    SdlWavePlayer() = default;

    std::uint32_t m_device { 0 };
    std::vector<std::uint8_t> m_samples;
    bool m_warned { false };
};

}
