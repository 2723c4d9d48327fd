// The entry of the clip player's loadable module.

#include "platform/media/ffmpeg_media_player.h"
#include "platform/os/modules.h"

#include <exception>
#include <type_traits>

// Exported unmangled so it can be found by name, and the static_assert keeps its type equal to
// MakeMediaPlayer. It returns the released player, or null with the std::exception's message in
// `error`.
extern "C" __attribute__((visibility("default"))) platform::MediaPlayer* velmora_make_media_player(
    platform::sdl::SdlAudioDevice& audio, std::string& error)
{
    static_assert(std::is_same_v<decltype(&velmora_make_media_player), platform::MakeMediaPlayer>);
    try {
        return platform::media::FfmpegMediaPlayer::create(audio).release();
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}
