#include "avi_writer.h"

#include "platform/error.h"
#include "platform/media/ffmpeg_handles.h"

#include <algorithm>
#include <vector>

namespace contentgen {

namespace {

// A muxer's context owns the file it writes, so it is closed before it is freed.
void close_output(AVFormatContext* context)
{
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

using OutputHandle = platform::Handle<AVFormatContext, close_output>;
using platform::media::CodecContextPtr;
using platform::media::FramePtr;
using platform::media::PacketPtr;
using platform::media::ScaleContextPtr;

constexpr int sound_chunk_samples = 1024;

std::string error_text(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

}

struct AviWriter::Streams {
    std::string path;
    ClipFormat format;
    OutputHandle output;
    CodecContextPtr video;
    CodecContextPtr sound;
    AVStream* video_stream { nullptr }; // owned by `output`
    AVStream* sound_stream { nullptr }; // owned by `output`
    FramePtr picture;
    FramePtr sound_frame;
    PacketPtr packet;
    ScaleContextPtr scaler;
    std::int64_t next_frame { 0 };
    std::int64_t next_sample { 0 };
    std::vector<std::int16_t> pending_sound; // less than one chunk, waiting for more
    bool finished { false };

    [[noreturn]] void fail(const std::string& step, int code) const
    {
        throw platform::Error("Clip " + path + ": " + step + ": " + error_text(code));
    }

    void check(int code, const std::string& step) const
    {
        if (code < 0)
            fail(step, code);
    }

    void drain(AVCodecContext* codec, AVStream* stream)
    {
        while (true) {
            int const result = avcodec_receive_packet(codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "encoding");
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output.get(), packet.get()), "writing a packet");
        }
    }

    void open_muxer()
    {
        AVFormatContext* raw_output = nullptr;
        check(avformat_alloc_output_context2(&raw_output, nullptr, "avi", path.c_str()),
            "choosing the AVI muxer");
        output.reset(raw_output);
        output->flags |= AVFMT_FLAG_BITEXACT;
    }

    // MPEG-4 video and 16-bit mono PCM sound, both bit-exact.
    void open_encoders()
    {
        const AVCodec* video_codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        const AVCodec* sound_codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!video_codec || !sound_codec)
            throw platform::Error("Clip " + path + ": libavcodec has no MPEG-4 or PCM encoder");
        video.reset(avcodec_alloc_context3(video_codec));
        sound.reset(avcodec_alloc_context3(sound_codec));
        if (!video || !sound)
            throw platform::Error("Clip " + path + ": out of memory for the encoders");

        video->width = format.width;
        video->height = format.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = AVRational { 1, format.frames_per_second };
        video->framerate = AVRational { format.frames_per_second, 1 };
        video->bit_rate = format.video_bit_rate;
        video->gop_size = format.keyframe_interval;
        video->max_b_frames = 0;
        video->thread_count = 1;
        video->flags |= AV_CODEC_FLAG_BITEXACT;
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(video.get(), video_codec, nullptr), "opening the MPEG-4 encoder");

        sound->sample_fmt = AV_SAMPLE_FMT_S16;
        sound->sample_rate = format.sample_rate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        check(av_channel_layout_copy(&sound->ch_layout, &mono), "setting the sound layout");
        sound->time_base = AVRational { 1, format.sample_rate };
        sound->flags |= AV_CODEC_FLAG_BITEXACT;
        check(avcodec_open2(sound.get(), sound_codec, nullptr), "opening the PCM encoder");
    }

    void add_streams()
    {
        video_stream = avformat_new_stream(output.get(), nullptr);
        sound_stream = avformat_new_stream(output.get(), nullptr);
        if (!video_stream || !sound_stream)
            throw platform::Error("Clip " + path + ": cannot add the streams");
        video_stream->time_base = video->time_base;
        sound_stream->time_base = sound->time_base;
        check(avcodec_parameters_from_context(video_stream->codecpar, video.get()),
            "describing the video stream");
        check(avcodec_parameters_from_context(sound_stream->codecpar, sound.get()),
            "describing the sound stream");
    }

    // The picture the frames are converted into and the sound chunk, shaped as the encoders take them.
    void allocate_frames()
    {
        picture.reset(av_frame_alloc());
        sound_frame.reset(av_frame_alloc());
        packet.reset(av_packet_alloc());
        if (!picture || !sound_frame || !packet)
            throw platform::Error("Clip " + path + ": out of memory for frames");
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        check(av_frame_get_buffer(picture.get(), 0), "allocating the picture");
        sound_frame->format = sound->sample_fmt;
        sound_frame->sample_rate = sound->sample_rate;
        sound_frame->nb_samples = sound_chunk_samples;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        check(av_channel_layout_copy(&sound_frame->ch_layout, &mono), "setting the sound frame layout");
        check(av_frame_get_buffer(sound_frame.get(), 0), "allocating the sound frame");
    }

    void encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        check(avcodec_send_frame(codec, frame), "sending a frame to the encoder");
        drain(codec, stream);
    }

    void encode_sound_chunk(const std::int16_t* samples, int count)
    {
        check(av_frame_make_writable(sound_frame.get()), "preparing a sound frame");
        sound_frame->nb_samples = count;
        std::copy(samples, samples + count, reinterpret_cast<std::int16_t*>(sound_frame->data[0]));
        sound_frame->pts = next_sample;
        next_sample += count;
        encode(sound.get(), sound_stream, sound_frame.get());
    }
};

AviWriter::AviWriter(Passkey, std::unique_ptr<Streams> streams)
    : m_streams(std::move(streams))
{
}

AviWriter::~AviWriter() = default;

std::unique_ptr<AviWriter> AviWriter::create(const std::string& path, const ClipFormat& format)
{
    auto streams = std::make_unique<Streams>();
    Streams& s = *streams;
    s.path = path;
    s.format = format;
    s.open_muxer();
    s.open_encoders();
    s.add_streams();
    s.check(avio_open(&s.output->pb, path.c_str(), AVIO_FLAG_WRITE), "creating the file");
    s.check(avformat_write_header(s.output.get(), nullptr), "writing the header");
    s.allocate_frames();
    s.scaler.reset(sws_getContext(format.width, format.height, AV_PIX_FMT_RGB32, format.width, format.height,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!s.scaler)
        throw platform::Error("Clip " + path + ": cannot set up the colour conversion");
    return std::make_unique<AviWriter>(Passkey {}, std::move(streams));
}

void AviWriter::write_frame(const std::uint8_t* pixels, int stride)
{
    Streams& s = *m_streams;
    s.check(av_frame_make_writable(s.picture.get()), "preparing a picture");
    const std::uint8_t* source[1] = { pixels };
    int const source_stride[1] = { stride };
    sws_scale(
        s.scaler.get(), source, source_stride, 0, s.format.height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.next_frame++;
    s.encode(s.video.get(), s.video_stream, s.picture.get());
}

void AviWriter::write_sound(std::span<const std::int16_t> samples)
{
    Streams& s = *m_streams;
    s.pending_sound.insert(s.pending_sound.end(), samples.begin(), samples.end());
    std::size_t used = 0;
    while (s.pending_sound.size() - used >= sound_chunk_samples) {
        s.encode_sound_chunk(s.pending_sound.data() + used, sound_chunk_samples);
        used += sound_chunk_samples;
    }
    s.pending_sound.erase(
        s.pending_sound.begin(), s.pending_sound.begin() + static_cast<std::ptrdiff_t>(used));
}

void AviWriter::finish()
{
    Streams& s = *m_streams;
    if (s.finished)
        return;
    s.finished = true;
    if (!s.pending_sound.empty()) {
        s.encode_sound_chunk(s.pending_sound.data(), static_cast<int>(s.pending_sound.size()));
        s.pending_sound.clear();
    }
    s.encode(s.video.get(), s.video_stream, nullptr);
    s.encode(s.sound.get(), s.sound_stream, nullptr);
    s.check(av_write_trailer(s.output.get()), "writing the index");
    s.check(avio_closep(&s.output->pb), "closing the file");
}

}
