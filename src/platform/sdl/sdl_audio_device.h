#pragma once

#include "platform/services/audio_mixer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sdl {

// The program's one audio output on SDL. Many systems let a device be opened
// only once (plain hardware without a mixer, SDL's dummy and disk drivers), so
// the click and a clip's sound are mixed here, on one device opened once at
// one format, that plays silence while neither sounds.
class SdlAudioDevice final : public AudioMixer {
public:
    static std::unique_ptr<SdlAudioDevice> open();

    struct Key {
    private:
        friend class SdlAudioDevice;
        Key() = default;
    };
    explicit SdlAudioDevice(Key) { }
    ~SdlAudioDevice() override;

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool is_silent() const override { return m_device == 0; }
    int sample_rate() const override { return m_sample_rate; }
    int channels() const override { return m_channels; }
    double latency() const override { return m_latency; }

    void attach(AudioSource& source) override;
    void detach(AudioSource& source) override;

private:
    static void audio_callback(void* user, std::uint8_t* stream, int length);

    std::uint32_t m_device { 0 };
    bool m_subsystem_started { false };
    int m_sample_rate { 48000 };
    int m_channels { 2 };
    double m_latency { 0 };
    // Changed only while the device is locked, read by the audio thread.
    std::vector<AudioSource*> m_sources;
};

}
