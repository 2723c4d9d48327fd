#include "platform/sdl/sdl_wave_player.h"

#include "platform/handle.h"
#include "platform/log.h"
#include "platform/os/file_system.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace platform::sdl {

namespace {

// A click is a short sound: a bigger file, or one that converts to more, is not taken for one.
constexpr std::size_t max_wave_bytes = 16 * 1024 * 1024;

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16)
        | (std::uint32_t(bytes[at + 3]) << 24);
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The file with the size of its RIFF list and of every chunk in it cut to the
// bytes that follow: SDL allocates what a chunk claims before reading it, so
// that a few bytes claiming 4 GiB of sound would make it allocate 4 GiB.
std::vector<std::uint8_t> with_sizes_bounded(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    if (bytes.size() < 12)
        return bytes;
    put32(bytes, 4, std::min<std::uint32_t>(get32(bytes, 4), static_cast<std::uint32_t>(bytes.size() - 8)));
    // "RIFF" size "WAVE", then chunks: id, size, data padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::size_t const left = bytes.size() - (at + 8);
        std::uint32_t const claimed = get32(bytes, at + 4);
        if (claimed > left)
            put32(bytes, at + 4, static_cast<std::uint32_t>(left));
        at += 8 + std::min<std::size_t>(claimed, left) + (claimed & 1);
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path)
{
    FileBytes file = read_regular_file(path, max_wave_bytes);
    if (file.fault != FileFault::None)
        return std::nullopt;
    return std::move(file.bytes);
}

}

WaveRead read_wave(
    std::span<const std::uint8_t> file, int channels, int rate, std::vector<std::int16_t>& samples)
{
    samples.clear();
    if (file.size() > max_wave_bytes)
        return WaveRead::NotAWave;
    std::vector<std::uint8_t> const bytes = with_sizes_bounded(file);
    SDL_AudioSpec format {};
    Uint8* loaded = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(
            SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &loaded, &length))
        return WaveRead::NotAWave;
    Handle<Uint8, SDL_FreeWAV> const buffer(loaded);
    // A sound of no samples: nothing to convert, nothing to play.
    if (length == 0)
        return WaveRead::Ok;
    // Converted once here, so that the audio thread only adds samples.
    SDL_AudioCVT convert {};
    int const built = SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
        static_cast<Uint8>(channels), rate);
    if (built < 0)
        return WaveRead::CannotConvert;
    // The converted sound is bounded as the file is: a few kilobytes at a rate
    // of 1 Hz would take hundreds of megabytes at the device's 44.1 kHz.
    std::size_t const room = static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult);
    if (room > max_wave_bytes) {
        SDL_SetError("преобразованный звук занял бы %zu байт", room);
        return WaveRead::CannotConvert;
    }
    std::vector<Uint8> converted(room);
    std::memcpy(converted.data(), buffer.get(), length);
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&convert) != 0)
        return WaveRead::CannotConvert;
    std::size_t const converted_bytes = built > 0 ? static_cast<std::size_t>(convert.len_cvt) : length;
    samples.resize(converted_bytes / sizeof(std::int16_t));
    if (!samples.empty())
        std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(std::int16_t));
    return WaveRead::Ok;
}

SdlWavePlayer::~SdlWavePlayer()
{
    close();
}

bool SdlWavePlayer::open(const std::string& path)
{
    close();
    auto const file = read_file(path);
    if (!file)
        return false;
    switch (read_wave(*file, m_device.channels(), m_device.sample_rate(), m_samples)) {
    case WaveRead::NotAWave:
        return false;
    case WaveRead::CannotConvert:
        log_warning(std::string("щелчок не воспроизводится: ") + SDL_GetError());
        return true;
    case WaveRead::Ok:
        break;
    }
    m_next = m_samples.size();
    m_device.attach(*this);
    m_attached = true;
    return true;
}

void SdlWavePlayer::close()
{
    if (m_attached) {
        m_device.detach(*this);
        m_attached = false;
    }
    m_samples.clear();
    m_next = 0;
}

void SdlWavePlayer::play()
{
    // A press while the sound still plays lets it run on.
    if (m_samples.empty() || m_next.load() < m_samples.size())
        return;
    m_next = 0;
}

void SdlWavePlayer::mix_into(std::int16_t* mix, std::size_t frames)
{
    std::size_t const next = m_next.load();
    if (next >= m_samples.size())
        return;
    std::size_t const count
        = std::min(frames * static_cast<std::size_t>(m_device.channels()), m_samples.size() - next);
    mix_samples(mix, m_samples.data() + next, count);
    m_next = next + count;
}

}
