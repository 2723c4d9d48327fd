#include "platform/sdl/sdl_audio_device.h"

#include "platform/log.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::sdl {

namespace {

constexpr int wanted_rate = 48000;
// About 21 ms a callback: fine enough for the clip's clock, rare enough to cost nothing.
constexpr int wanted_buffer_frames = 1024;
// Room for the click and a clip without growing on the audio thread.
constexpr std::size_t source_capacity = 4;

}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open()
{
    auto device = std::make_unique<SdlAudioDevice>(Key {});
    device->m_sources.reserve(source_capacity);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("нет звука: ") + SDL_GetError());
        return device;
    }
    device->m_subsystem_started = true;

    SDL_AudioSpec wanted {};
    wanted.freq = wanted_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = wanted_buffer_frames;
    wanted.callback = &SdlAudioDevice::audio_callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained {};
    SDL_AudioDeviceID const id = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        log_warning(std::string("нет звукового устройства, программа работает без звука: ") + SDL_GetError());
        return device;
    }
    device->m_device = id;
    device->m_sample_rate = obtained.freq;
    device->m_channels = obtained.channels;
    device->m_latency = 2.0 * obtained.samples / obtained.freq;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_subsystem_started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::attach(AudioSource& source)
{
    if (m_device != 0)
        SDL_LockAudioDevice(m_device);
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end())
        m_sources.push_back(&source);
    if (m_device != 0)
        SDL_UnlockAudioDevice(m_device);
}

void SdlAudioDevice::detach(AudioSource& source)
{
    if (m_device != 0)
        SDL_LockAudioDevice(m_device);
    std::erase(m_sources, &source);
    if (m_device != 0)
        SDL_UnlockAudioDevice(m_device);
}

void SdlAudioDevice::audio_callback(void* user, std::uint8_t* stream, int length)
{
    auto& device = *static_cast<SdlAudioDevice*>(user);
    std::memset(stream, 0, static_cast<std::size_t>(length));
    std::size_t const frames = static_cast<std::size_t>(length) / sizeof(std::int16_t)
        / static_cast<std::size_t>(device.m_channels);
    auto* mix = reinterpret_cast<std::int16_t*>(stream);
    for (AudioSource* source : device.m_sources)
        source->mix_into(mix, frames);
}

}
