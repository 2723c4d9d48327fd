#pragma once

#include "platform/media/clock.h"
#include "platform/services/audio_mixer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

// A clip's sound on the program's audio mixer: a ring of samples already in
// the mixer's format (signed 16-bit, interleaved), filled by the decode
// thread and mixed in by the mixer's audio thread, which also keeps the
// audio clock.
class MixerAudioOutput final : private AudioSource {
public:
    // Null, with the reason in `failure`, when the mixer is silent (the
    // caller then plays without sound). `on_space` is called from the audio
    // thread when a writer that found the ring full may go on.
    static std::unique_ptr<MixerAudioOutput> open(
        AudioMixer& mixer, std::function<void()> on_space, std::string& failure);

    struct Key {
    private:
        friend class MixerAudioOutput;
        Key() = default;
    };
    MixerAudioOutput(Key, AudioMixer& mixer)
        : m_mixer(mixer)
    {
    }
    ~MixerAudioOutput() override;

    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    int sample_rate() const { return m_sample_rate; }
    int channels() const { return m_channels; }

    // GUI thread: the sound is mixed in or not (the audio thread has left it
    // when this returns).
    void set_playing(bool playing);

    // Empties the ring; only samples of `serial` are taken from now on.
    void flush(int serial);

    // Decode thread: appends up to `frames` sample frames whose first one
    // plays at `pts` seconds; returns how many it took. Samples of another
    // serial are taken and thrown away.
    std::size_t write(const std::int16_t* samples, std::size_t frames, int serial, double pts);

    // GUI thread: the clip time being heard now, when the device has been
    // playing samples of `serial` lately.
    std::optional<double> clock(int serial, double now) const;

private:
    void mix_into(std::int16_t* mix, std::size_t frames) override;

    // Set at open, then read-only.
    AudioMixer& m_mixer;
    int m_sample_rate { 0 };
    int m_channels { 0 };
    double m_latency { 0 };
    std::function<void()> m_on_space;

    // Shared by the decode thread, the audio callback and the GUI thread.
    mutable std::mutex m_mutex;
    std::vector<std::int16_t> m_ring;
    std::size_t m_read { 0 }; // in samples (frames × channels)
    std::size_t m_size { 0 };
    double m_read_pts { 0 }; // clip time of the sample at m_read
    int m_serial { 0 };
    bool m_writer_waiting { false };
    bool m_playing { false };
    Clock m_clock;
};

}
