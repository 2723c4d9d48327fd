#include "platform/sdl/sdl_wave_player.h"

#include "platform/log.h"
#include "platform/sdl/sdl_include.h"

#include <string>

namespace platform::sdl {

namespace {

// Reads a WAV file from `source` (which it closes) into `samples`; `format` receives its format.
bool load_wave(SDL_RWops* source, SDL_AudioSpec& format, std::vector<std::uint8_t>& samples)
{
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &format, &buffer, &length))
        return false;
    samples.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    return true;
}

}

bool read_wave(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& samples)
{
    SDL_AudioSpec format {};
    return load_wave(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), format, samples);
}

SdlWavePlayer::~SdlWavePlayer() { close(); }

bool SdlWavePlayer::open(const std::string& path)
{
    close();
    SDL_AudioSpec format {};
    if (!load_wave(SDL_RWFromFile(path.c_str(), "rb"), format, m_samples))
        return false;

    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("no sound: ") + SDL_GetError());
        return true;
    }
    format.callback = nullptr;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (m_device == 0) {
        if (!m_warned)
            log_warning(std::string("no audio device, the click stays silent: ") + SDL_GetError());
        m_warned = true;
        return true;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlWavePlayer::close()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    m_samples.clear();
}

void SdlWavePlayer::play()
{
    // A press while the sound still plays lets it run on.
    if (m_device == 0 || m_samples.empty() || SDL_GetQueuedAudioSize(m_device) > 0)
        return;
    SDL_QueueAudio(m_device, m_samples.data(), static_cast<Uint32>(m_samples.size()));
}

}
