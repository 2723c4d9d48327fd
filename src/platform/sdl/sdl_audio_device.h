#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sdl {

// A sound that the audio device mixes in.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Audio thread: adds the source's next `frames` sample frames to `mix`
    // (interleaved signed 16-bit at the device's rate and channels), clipping
    // at the ends of the range. A source with nothing to play adds nothing.
    virtual void mix_into(std::int16_t* mix, std::size_t frames) = 0;
};

// The program's one audio output. Many systems let a device be opened only
// once (plain hardware without a mixer, SDL's dummy and disk drivers), so the
// click and a clip's sound are mixed here, on one device opened once at one
// format, that plays silence while neither sounds. Without an audio device it
// stays silent and accepts sources all the same.
class SdlAudioDevice {
public:
    static std::unique_ptr<SdlAudioDevice> open();

    struct Key {
    private:
        friend class SdlAudioDevice;
        Key() = default;
    };
    explicit SdlAudioDevice(Key) { }
    ~SdlAudioDevice();

    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool is_silent() const { return m_device == 0; }
    int sample_rate() const { return m_sample_rate; }
    int channels() const { return m_channels; }
    // Seconds from a sample's hand-over in mix_into() until it is heard.
    double latency() const { return m_latency; }

    // GUI thread. When these return, the audio thread is not inside `source`.
    void attach(AudioSource& source);
    void detach(AudioSource& source);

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

// Adds `from` to `into`, clipping at the ends of the signed 16-bit range.
inline void mix_samples(std::int16_t* into, const std::int16_t* from, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        int const sum = into[i] + from[i];
        into[i] = static_cast<std::int16_t>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
    }
}

}
