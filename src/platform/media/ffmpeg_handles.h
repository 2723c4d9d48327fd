#pragma once

#include "platform/handle.h"
#include "platform/media/ffmpeg_include.h"

namespace platform::media {

// The buffer may have been replaced by the library; the one it holds now is freed with the context.
inline void free_io_context(AVIOContext* context)
{
    av_freep(&context->buffer);
    avio_context_free(&context);
}

// Owners of FFmpeg's handles, each freed by the library's own function.
using IoContextPtr = Handle<AVIOContext, free_io_context>;
using FormatContextPtr = Handle<AVFormatContext, avformat_close_input>;
using CodecContextPtr = Handle<AVCodecContext, avcodec_free_context>;
using FramePtr = Handle<AVFrame, av_frame_free>;
using PacketPtr = Handle<AVPacket, av_packet_free>;
using ScaleContextPtr = Handle<SwsContext, sws_freeContext>;
using ResampleContextPtr = Handle<SwrContext, swr_free>;
// A buffer of av_malloc's until a context takes it over.
using BufferPtr = Handle<std::uint8_t, av_free>;

}
