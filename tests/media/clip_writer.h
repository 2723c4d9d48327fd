#pragma once

// Writes the small AVI clips the media tests play, with FFmpeg's own encoders.
// Frame i shows a grey of level frame_grey(i) in its top half and black in its
// bottom half, so a test can tell from one pixel which frame is on the screen
// and that it stands the right way up.

#include "platform/media/ffmpeg_include.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace media_test {

enum class VideoCodec {
    Mjpeg, // every frame a key frame
    Mpeg4, // key frames every ten: seeking has to decode its way forward
};

struct ClipSpec {
    VideoCodec codec { VideoCodec::Mjpeg };
    bool with_sound { false };
    int frames { 50 };
    int frame_rate { 25 };
    int width { 64 };
    int height { 48 };
};

constexpr int frame_grey(int index)
{
    return 10 + 4 * index;
}

// The frame whose grey is nearest to `grey`.
inline int frame_of_grey(int grey)
{
    return static_cast<int>(std::lround((grey - 10) / 4.0));
}

namespace detail {

struct Encoder {
    AVCodecContext* context { nullptr };
    AVStream* stream { nullptr };
    ~Encoder() { avcodec_free_context(&context); }
};

inline bool write_packets(AVFormatContext* format, Encoder& encoder, const AVFrame* frame)
{
    if (avcodec_send_frame(encoder.context, frame) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    for (;;) {
        int result = avcodec_receive_packet(encoder.context, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0) {
            ok = false;
            break;
        }
        av_packet_rescale_ts(packet, encoder.context->time_base, encoder.stream->time_base);
        packet->stream_index = encoder.stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) {
            ok = false;
            break;
        }
    }
    av_packet_free(&packet);
    return ok;
}

inline bool open_video(AVFormatContext* format, Encoder& encoder, const ClipSpec& clip)
{
    bool mjpeg = clip.codec == VideoCodec::Mjpeg;
    const AVCodec* codec = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    if (!codec)
        return false;
    encoder.stream = avformat_new_stream(format, nullptr);
    encoder.context = avcodec_alloc_context3(codec);
    if (!encoder.stream || !encoder.context)
        return false;
    AVCodecContext* context = encoder.context;
    context->width = clip.width;
    context->height = clip.height;
    context->time_base = { 1, clip.frame_rate };
    context->framerate = { clip.frame_rate, 1 };
    context->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    context->color_range = mjpeg ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    context->gop_size = 10;
    context->max_b_frames = 0;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 2;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0)
        return false;
    encoder.stream->time_base = context->time_base;
    return avcodec_parameters_from_context(encoder.stream->codecpar, context) >= 0;
}

inline bool open_sound(AVFormatContext* format, Encoder& encoder)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec)
        return false;
    encoder.stream = avformat_new_stream(format, nullptr);
    encoder.context = avcodec_alloc_context3(codec);
    if (!encoder.stream || !encoder.context)
        return false;
    AVCodecContext* context = encoder.context;
    context->sample_rate = 8000;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&context->ch_layout, 1);
    context->time_base = { 1, context->sample_rate };
    if (avcodec_open2(context, codec, nullptr) < 0)
        return false;
    encoder.stream->time_base = context->time_base;
    return avcodec_parameters_from_context(encoder.stream->codecpar, context) >= 0;
}

inline void paint_frame(AVFrame* frame, int index, VideoCodec codec)
{
    auto luma = [codec](int grey) {
        return codec == VideoCodec::Mjpeg ? grey : 16 + static_cast<int>(std::lround(grey * 219.0 / 255.0));
    };
    int top = luma(frame_grey(index));
    int bottom = luma(0);
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
            frame->data[0][y * frame->linesize[0] + x]
                = static_cast<std::uint8_t>(y < frame->height / 2 ? top : bottom);
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < frame->height / 2; ++y)
            for (int x = 0; x < frame->width / 2; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = 128;
}

}

// False when any step fails.
inline bool write_clip(const std::string& path, const ClipSpec& clip)
{
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0)
        return false;
    detail::Encoder video;
    detail::Encoder sound;
    bool ok = detail::open_video(format, video, clip)
        && (!clip.with_sound || detail::open_sound(format, sound))
        && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0
        && avformat_write_header(format, nullptr) >= 0;

    AVFrame* picture = av_frame_alloc();
    AVFrame* samples = av_frame_alloc();
    int samples_per_frame = clip.with_sound ? sound.context->sample_rate / clip.frame_rate : 0;
    if (ok) {
        picture->format = video.context->pix_fmt;
        picture->width = clip.width;
        picture->height = clip.height;
        ok = av_frame_get_buffer(picture, 0) >= 0;
    }
    if (ok && clip.with_sound) {
        samples->format = AV_SAMPLE_FMT_S16;
        samples->sample_rate = sound.context->sample_rate;
        samples->nb_samples = samples_per_frame;
        ok = av_channel_layout_copy(&samples->ch_layout, &sound.context->ch_layout) >= 0
            && av_frame_get_buffer(samples, 0) >= 0;
    }
    for (int index = 0; ok && index < clip.frames; ++index) {
        ok = av_frame_make_writable(picture) >= 0;
        detail::paint_frame(picture, index, clip.codec);
        picture->pts = index;
        ok = ok && detail::write_packets(format, video, picture);
        if (ok && clip.with_sound) {
            ok = av_frame_make_writable(samples) >= 0;
            auto* data = reinterpret_cast<std::int16_t*>(samples->data[0]);
            for (int i = 0; i < samples_per_frame; ++i) {
                double t = static_cast<double>(index * samples_per_frame + i) / samples->sample_rate;
                data[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * t));
            }
            samples->pts = static_cast<std::int64_t>(index) * samples_per_frame;
            ok = ok && detail::write_packets(format, sound, samples);
        }
    }
    ok = ok && detail::write_packets(format, video, nullptr);
    if (ok && clip.with_sound)
        ok = detail::write_packets(format, sound, nullptr);
    if (ok)
        ok = av_write_trailer(format) >= 0;

    av_frame_free(&picture);
    av_frame_free(&samples);
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

}
