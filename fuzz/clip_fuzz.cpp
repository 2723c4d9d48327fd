// Clips: opened from memory as the player opens a file (container probed
// from the content), their length read and their first pictures decoded and
// scaled to the video panel's size.

#include "platform/media/clip_decoder.h"
#include "platform/media/ffmpeg_include.h"
#include "platform/media/frame_queue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto decoder = platform::media::ClipDecoder::open_memory(std::span(data, size));
    if (!decoder)
        return 0;
    const platform::media::ClipInfo& info = decoder->info();
    if (info.width <= 0 || info.height <= 0 || info.length < 0)
        std::abort();
    static platform::media::FrameQueue frames;
    int const made = decoder->decode_first_frames(frames, 4, 80, 60);
    if (made < 0 || made > 4)
        std::abort();
    return 0;
}
