/*
 * Feeds a clip's decoded sound into the shared audio mixer through a sample ring. The decode
 * thread appends with write(), the mixer's thread drains the ring in mix_into() and stamps the
 * audio clock, and the GUI thread reads that clock through clock(). The serial set by flush() ties
 * ring contents and clock to one seek, and m_mutex guards all shared state.
 */
#include "platform/media/mixer_audio_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::media {

namespace {

// Without a callback for this long the audio clock is no longer believed
// (the device is starved or stopped).
constexpr double stale_clock_seconds = 0.3;

}

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::open(
    AudioMixer& mixer, std::function<void()> on_space, std::string& failure)
{
    if (mixer.is_silent()) {
        failure = "нет звукового устройства";
        return nullptr;
    }
    auto output = std::make_unique<MixerAudioOutput>(Key {}, mixer);
    output->m_sample_rate = mixer.sample_rate();
    output->m_channels = mixer.channels();
    output->m_latency = mixer.latency();
    output->m_on_space = std::move(on_space);
    std::size_t const channels = static_cast<std::size_t>(mixer.channels());
    // Ring size in samples is the larger of half a second and twice the latency: at 44100 Hz
    // stereo with 0.02 s latency it is 44100 against 882 × 2 × 2 = 3528, so 44100.
    std::size_t const half_second = static_cast<std::size_t>(mixer.sample_rate() / 2) * channels;
    std::size_t const four_callbacks
        = static_cast<std::size_t>(mixer.latency() * mixer.sample_rate()) * 2 * channels;
    output->m_ring.assign(std::max(half_second, four_callbacks), 0);
    // From here on the mixer's thread may call mix_into, so every field it reads is set before
    // this.
    mixer.attach(*output);
    return output;
}

MixerAudioOutput::~MixerAudioOutput()
{
    m_mixer.detach(*this);
}

void MixerAudioOutput::set_playing(bool playing)
{
    std::scoped_lock lock(m_mutex);
    m_playing = playing;
    if (!playing)
        m_clock.invalidate();
}

void MixerAudioOutput::flush(int serial)
{
    std::scoped_lock lock(m_mutex);
    m_read = 0;
    m_size = 0;
    m_serial = serial;
    m_clock.invalidate();
}

std::size_t MixerAudioOutput::write(const std::int16_t* samples, std::size_t frames, int serial, double pts)
{
    std::scoped_lock lock(m_mutex);
    // Samples of a stale serial count as taken, so the decode thread drops them and moves on
    // instead of waiting.
    if (serial != m_serial)
        return frames;
    std::size_t channels = static_cast<std::size_t>(m_channels);
    std::size_t room = (m_ring.size() - m_size) / channels;
    std::size_t taken = std::min(frames, room);
    if (taken < frames)
        m_writer_waiting = true;
    if (taken == 0)
        return 0;
    // Only a write into an empty ring sets the clip time; later times follow from the number of
    // samples played, so their pts is not used.
    if (m_size == 0)
        m_read_pts = pts;
    std::size_t count = taken * channels;
    std::size_t write_at = (m_read + m_size) % m_ring.size();
    std::size_t first = std::min(count, m_ring.size() - write_at);
    std::memcpy(m_ring.data() + write_at, samples, first * sizeof(std::int16_t));
    std::memcpy(m_ring.data(), samples + first, (count - first) * sizeof(std::int16_t));
    m_size += count;
    return taken;
}

std::optional<double> MixerAudioOutput::clock(int serial, double now) const
{
    std::scoped_lock lock(m_mutex);
    if (!m_clock.is_valid() || m_clock.serial() != serial || now - m_clock.updated() > stale_clock_seconds)
        return std::nullopt;
    return m_clock.get(now);
}

void MixerAudioOutput::mix_into(std::int16_t* mix, std::size_t frames)
{
    bool wake_writer = false;
    {
        std::scoped_lock lock(m_mutex);
        if (!m_playing)
            return;
        std::size_t const channels = static_cast<std::size_t>(m_channels);
        // Rounds down to whole frames: 1001 samples buffered in stereo give 1000.
        std::size_t const count = std::min(frames * channels, m_size) / channels * channels;
        std::size_t const first = std::min(count, m_ring.size() - m_read);
        mix_samples(mix, m_ring.data() + m_read, first);
        mix_samples(mix + first, m_ring.data(), count - first);
        if (count > 0) {
            m_read = (m_read + count) % m_ring.size();
            m_size -= count;
            // Advances by whole frames played: 1000 samples in stereo at 44100 Hz add 500 / 44100
            // ≈ 0.0113 s.
            m_read_pts += static_cast<double>(count / channels) / m_sample_rate;
            // What was handed over now is heard after the device's own buffers.
            m_clock.set(m_read_pts - m_latency, m_serial, seconds_now());
            wake_writer = std::exchange(m_writer_waiting, false);
        }
    }
    // Called after the lock is released, so a handler that calls write() does not deadlock on
    // m_mutex.
    if (wake_writer && m_on_space)
        m_on_space();
}

}
