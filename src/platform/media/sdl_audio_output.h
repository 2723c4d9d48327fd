#pragma once

#include "platform/media/clock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

// A clip's sound on an SDL audio device: a ring of samples already in the
// device's format (signed 16-bit, interleaved), filled by the decode thread
// and drained by SDL's audio callback, which also keeps the audio clock.
class SdlAudioOutput {
public:
    // Null, with the reason in `failure`, when SDL has no audio device for us
    // (the caller then plays silent). `on_space` is called from the audio
    // thread when a writer that found the ring full may go on.
    static std::unique_ptr<SdlAudioOutput> open(
        int sample_rate, int channels, std::function<void()> on_space, std::string& failure);

    struct Key {
    private:
        friend class SdlAudioOutput;
        Key() = default;
    };
    explicit SdlAudioOutput(Key) { }
    ~SdlAudioOutput();

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int sample_rate() const { return m_sample_rate; }
    int channels() const { return m_channels; }

    // GUI thread: the device runs or stands still (the callback has finished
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
    static void audio_callback(void* user, std::uint8_t* stream, int length);
    void fill(std::uint8_t* stream, int length);

    // Set at open, then read-only.
    std::uint32_t m_device { 0 };
    bool m_subsystem_started { false };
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
    Clock m_clock;
};

}
