/*
 * Plays a clip's decoded sound on its own SDL audio device through a sample ring. open() starts
 * SDL's audio subsystem, opens a paused device whose callback points at this object, and sizes the
 * ring from what the device granted. The decode thread appends with write(), SDL's thread drains
 * the ring in fill() and stamps the audio clock, and the GUI thread reads it. m_mutex guards the
 * shared state, and the serial set by flush() ties it to one seek.
 */
#include "platform/media/sdl_audio_output.h"

#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::media {

namespace {

// A callback every 20 to 40 ms keeps the clock fine without waking too often.
int device_buffer_frames(int sample_rate)
{
    // Doubles from 512 while the double still fits in a thirtieth of a second: at 44100 Hz the
    // limit is 1470, so the result is 1024 frames (about 23 ms), and at 22050 Hz it stays 512.
    int frames = 512;
    while (frames * 2 <= sample_rate / 30)
        frames *= 2;
    return frames;
}

// Without a callback for this long the audio clock is no longer believed
// (the device is starved or stopped).
constexpr double stale_clock_seconds = 0.3;

}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(
    int sample_rate, int channels, std::function<void()> on_space, std::string& failure)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>(Key {});
    // Set at once, so any later return of null still quits the subsystem in the destructor.
    output->m_subsystem_started = true;

    SDL_AudioSpec wanted {};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 2));
    wanted.samples = static_cast<Uint16>(device_buffer_frames(sample_rate));
    wanted.callback = &SdlAudioOutput::audio_callback;
    // SDL's thread holds this raw pointer; the destructor closes the device, which stops the
    // callback, before quitting the subsystem.
    wanted.userdata = output.get();
    SDL_AudioSpec obtained {};
    // The rate and channel count may differ from those asked for, so the fields below come from
    // `obtained`; the sample format may not differ, so SDL converts to it when needed.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        failure = std::string("SDL audio device: ") + SDL_GetError();
        return nullptr;
    }
    output->m_device = device;
    output->m_sample_rate = obtained.freq;
    output->m_channels = obtained.channels;
    // The latency is two device buffers: 1024 frames at 44100 Hz give 2 × 1024 / 44100 ≈ 0.046 s.
    output->m_latency = 2.0 * obtained.samples / obtained.freq;
    output->m_on_space = std::move(on_space);
    std::size_t half_second = static_cast<std::size_t>(obtained.freq / 2) * obtained.channels;
    std::size_t four_buffers = static_cast<std::size_t>(obtained.samples) * 4 * obtained.channels;
    // The ring is the larger of half a second and four device buffers: stereo at 44100 Hz with
    // 1024-frame buffers gives 44100 samples against 8192.
    output->m_ring.assign(std::max(half_second, four_buffers), 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_subsystem_started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::set_playing(bool playing)
{
    SDL_PauseAudioDevice(m_device, playing ? 0 : 1);
    if (!playing) {
        std::scoped_lock lock(m_mutex);
        m_clock.invalidate();
    }
}

void SdlAudioOutput::flush(int serial)
{
    std::scoped_lock lock(m_mutex);
    m_read = 0;
    m_size = 0;
    m_serial = serial;
    m_clock.invalidate();
}

std::size_t SdlAudioOutput::write(const std::int16_t* samples, std::size_t frames, int serial, double pts)
{
    std::scoped_lock lock(m_mutex);
    // Samples of a stale serial are reported as taken, so the decode thread discards them rather
    // than waiting.
    if (serial != m_serial)
        return frames;
    std::size_t channels = static_cast<std::size_t>(m_channels);
    std::size_t room = (m_ring.size() - m_size) / channels;
    std::size_t taken = std::min(frames, room);
    if (taken < frames)
        m_writer_waiting = true;
    if (taken == 0)
        return 0;
    // The clip time is set only when the ring is empty; later pts values follow from the samples
    // played.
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

std::optional<double> SdlAudioOutput::clock(int serial, double now) const
{
    std::scoped_lock lock(m_mutex);
    if (!m_clock.is_valid() || m_clock.serial() != serial || now - m_clock.updated() > stale_clock_seconds)
        return std::nullopt;
    return m_clock.get(now);
}

void SdlAudioOutput::audio_callback(void* user, std::uint8_t* stream, int length)
{
    static_cast<SdlAudioOutput*>(user)->fill(stream, length);
}

void SdlAudioOutput::fill(std::uint8_t* stream, int length)
{
    bool wake_writer = false;
    {
        std::scoped_lock lock(m_mutex);
        std::size_t channels = static_cast<std::size_t>(m_channels);
        std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
        // `length` is in bytes; the count is cut to whole frames of the samples buffered.
        std::size_t count = std::min(wanted, m_size) / channels * channels;
        std::size_t first = std::min(count, m_ring.size() - m_read);
        std::memcpy(stream, m_ring.data() + m_read, first * sizeof(std::int16_t));
        std::memcpy(
            stream + first * sizeof(std::int16_t), m_ring.data(), (count - first) * sizeof(std::int16_t));
        // Whatever the ring could not supply is zeroed, which is silence for signed 16-bit: 2048
        // samples wanted with 600 buffered leave 1448 zeroed. An empty ring gives silence and no
        // clock update.
        std::memset(stream + count * sizeof(std::int16_t), 0,
            static_cast<std::size_t>(length) - count * sizeof(std::int16_t));
        if (count > 0) {
            m_read = (m_read + count) % m_ring.size();
            m_size -= count;
            m_read_pts += static_cast<double>(count / channels) / m_sample_rate;
            // What was handed over now is heard after the device's own buffers.
            m_clock.set(m_read_pts - m_latency, m_serial, seconds_now());
            wake_writer = std::exchange(m_writer_waiting, false);
        }
    }
    // Called outside the lock, so a handler that calls write() does not deadlock on m_mutex.
    if (wake_writer && m_on_space)
        m_on_space();
}

}
