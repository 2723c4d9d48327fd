// The entry of the clip player's loadable module, and the stamp of its build.

#include "platform/media/ffmpeg_media_player.h"
#include "platform/os/module_stamp.h"
#include "platform/os/modules.h"

#include <cstdint>
#include <exception>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) const std::uint64_t velmora_media_stamp
    = platform::ModuleInterfaceStamp;

extern "C" __attribute__((visibility("default"))) platform::MediaPlayer* velmora_make_media_player(
    platform::AudioMixer& audio, std::string& error)
{
    static_assert(std::is_same_v<decltype(&velmora_make_media_player), platform::MakeMediaPlayer>);
    try {
        return platform::media::FfmpegMediaPlayer::create(audio).release();
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}
