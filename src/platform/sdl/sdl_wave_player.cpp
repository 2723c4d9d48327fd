#include "platform/sdl/sdl_wave_player.h"

#include "platform/log.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::sdl {

SdlWavePlayer::~SdlWavePlayer() { close(); }

bool SdlWavePlayer::open(const std::string& path)
{
    close();
    SDL_AudioSpec format {};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length))
        return false;
    // Converted once here, so that the audio thread only adds samples.
    SDL_AudioCVT convert {};
    int const built = SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
        static_cast<Uint8>(m_device.channels()), m_device.sample_rate());
    if (built < 0) {
        log_warning(std::string("the click cannot be played: ") + SDL_GetError());
        SDL_FreeWAV(buffer);
        return true;
    }
    std::vector<Uint8> converted(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(converted.data(), buffer, length);
    SDL_FreeWAV(buffer);
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&convert) != 0) {
        log_warning(std::string("the click cannot be played: ") + SDL_GetError());
        return true;
    }
    std::size_t const bytes = built > 0 ? static_cast<std::size_t>(convert.len_cvt) : length;
    m_samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(m_samples.data(), converted.data(), m_samples.size() * sizeof(std::int16_t));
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
