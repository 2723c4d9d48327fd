#include "platform/media/clip_decoder.h"

#include "platform/log.h"
#include "platform/media/frame_queue.h"
#include "platform/media/sdl_audio_output.h"
#include "platform/os/file_system.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace platform::media {

namespace {

// Packets read ahead of the decoders, at most (a stream that is far behind
// the other in the file is read past, up to this).
constexpr std::size_t max_buffered_bytes = 16 * 1024 * 1024;
// A few extra pixels behind each picture, for converters that write whole words.
constexpr std::size_t picture_padding = 16;
// The largest pictures a clip may have: a side of at most 4096 pixels, and
// no more pixels than a full-HD picture. The program shows clips at most
// 800×600; larger ones would only make the decoder hold more and larger
// pictures (a few kilobytes of clip claiming 4096×4096 made it hold about
// 190 MB), and they are refused as clips that cannot be opened.
constexpr int max_picture_side = 4096;
constexpr std::int64_t max_picture_pixels = 1920 * 1088;
// The most FFmpeg may allocate in one block: a few kilobytes of AVI header
// claiming a gigabyte of index are refused by the demuxer instead of allocated.
constexpr std::size_t max_library_block = 256 * 1024 * 1024;
// Rounds of one pump before the other stream gets its turn.
constexpr int pump_rounds = 64;

CodecContextPtr open_codec(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return nullptr;
    context->pkt_timebase = stream.time_base;
    // Pictures that grow past the bound later in the stream are not decoded either.
    context->max_pixels = max_picture_pixels;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

int count_frames(const AVFormatContext& format, const AVStream& stream, AVRational rate)
{
    AVRational frame_duration = av_inv_q(rate);
    if (stream.nb_frames > 0)
        return clamp_to_int(stream.nb_frames);
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return clamp_to_int(av_rescale_q(stream.duration, stream.time_base, frame_duration));
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return clamp_to_int(av_rescale_q(format.duration, AVRational { 1, AV_TIME_BASE }, frame_duration));
    return 0;
}

// The full-range ("J") formats are old aliases the scaler warns about; it
// wants the plain format and the range told apart.
AVPixelFormat plain_format(AVPixelFormat format, bool& full_range)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        full_range = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        full_range = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        full_range = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        full_range = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        full_range = true;
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

}

std::unique_ptr<ClipDecoder> ClipDecoder::open(const std::string& path)
{
    // Only a regular file: FFmpeg would wait on a FIFO for ever and read a
    // device without end. It opens the very file checked here, through the
    // descriptor, so that nothing can be put in its place meanwhile.
    ReadableFile const file = open_regular_file(path);
    if (!file)
        return nullptr;
    std::string const url = "/proc/self/fd/" + std::to_string(file.descriptor());
    return probe(std::make_unique<ClipDecoder>(Key {}), url.c_str());
}

std::unique_ptr<ClipDecoder> ClipDecoder::open_memory(std::span<const std::uint8_t> data)
{
    constexpr int io_buffer_size = 32 * 1024;
    auto decoder = std::make_unique<ClipDecoder>(Key {});
    decoder->m_source = std::make_unique<MemorySource>(MemorySource { data });
    BufferPtr buffer(static_cast<std::uint8_t*>(av_malloc(io_buffer_size)));
    if (!buffer)
        return nullptr;
    decoder->m_io.reset(avio_alloc_context(buffer.get(), io_buffer_size, 0, decoder->m_source.get(),
        &ClipDecoder::read_memory, nullptr, &ClipDecoder::seek_memory));
    if (!decoder->m_io)
        return nullptr;
    // The context owns the buffer now.
    (void)buffer.release();
    return probe(std::move(decoder), "");
}

int ClipDecoder::read_memory(void* opaque, std::uint8_t* buffer, int size)
{
    auto& source = *static_cast<MemorySource*>(opaque);
    std::size_t const left = source.data.size() - source.position;
    if (left == 0)
        return AVERROR_EOF;
    std::size_t const count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
    std::copy_n(source.data.data() + source.position, count, buffer);
    source.position += count;
    return static_cast<int>(count);
}

std::int64_t ClipDecoder::seek_memory(void* opaque, std::int64_t offset, int whence)
{
    auto& source = *static_cast<MemorySource*>(opaque);
    auto const size = static_cast<std::int64_t>(source.data.size());
    if (whence & AVSEEK_SIZE)
        return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(source.position);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < -base || offset > size - base)
        return AVERROR(EINVAL);
    source.position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

std::unique_ptr<ClipDecoder> ClipDecoder::probe(std::unique_ptr<ClipDecoder> decoder, const char* url)
{
    av_max_alloc(max_library_block);
    if (!decoder->open_container(url) || !decoder->open_video_stream())
        return nullptr;
    decoder->open_audio_stream();
    decoder->m_packet.reset(av_packet_alloc());
    decoder->m_picture.reset(av_frame_alloc());
    decoder->m_sound.reset(av_frame_alloc());
    if (!decoder->m_packet || !decoder->m_picture || !decoder->m_sound)
        return nullptr;
    return decoder;
}

bool ClipDecoder::open_container(const char* url)
{
    AVFormatContext* raw_format = nullptr;
    if (m_io) {
        raw_format = avformat_alloc_context();
        if (!raw_format)
            return false;
        raw_format->pb = m_io.get();
    }
    // The container is probed from the content: clips are AVI whatever they are called.
    if (avformat_open_input(&raw_format, url, nullptr, nullptr) < 0)
        return false;
    m_format.reset(raw_format);
    return avformat_find_stream_info(raw_format, nullptr) >= 0;
}

bool ClipDecoder::open_video_stream()
{
    AVFormatContext& format = *m_format;
    int const video = av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
        return false;
    const AVStream& video_stream = *format.streams[video];
    m_video_codec = open_codec(video_stream);
    if (!m_video_codec || m_video_codec->width <= 0 || m_video_codec->height <= 0)
        return false;
    // Clips are shown at most full-screen: pictures far larger than any
    // screen would only cost memory and time to shrink.
    if (m_video_codec->width > max_picture_side || m_video_codec->height > max_picture_side
        || static_cast<std::int64_t>(m_video_codec->width) * m_video_codec->height > max_picture_pixels) {
        log_debug(LogChannel::Media,
            "a clip's pictures of " + std::to_string(m_video_codec->width) + "×"
                + std::to_string(m_video_codec->height) + " are too large");
        return false;
    }
    m_video_stream = video;

    AVRational rate = av_guess_frame_rate(&format, format.streams[video], nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        rate = { 25, 1 };
    m_rate = rate;
    m_video_start = video_stream.start_time != AV_NOPTS_VALUE ? video_stream.start_time : 0;
    m_origin = static_cast<double>(m_video_start) * av_q2d(video_stream.time_base);

    m_info.width = m_video_codec->width;
    m_info.height = m_video_codec->height;
    m_info.frame_rate = av_q2d(rate);
    m_info.length = count_frames(format, video_stream, rate);
    return true;
}

// A sound track that cannot be decoded leaves the clip silent.
void ClipDecoder::open_audio_stream()
{
    int const audio = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, m_video_stream, nullptr, 0);
    if (audio < 0)
        return;
    m_audio_codec = open_codec(*m_format->streams[audio]);
    if (!m_audio_codec || m_audio_codec->sample_rate <= 0 || m_audio_codec->ch_layout.nb_channels <= 0) {
        m_audio_codec.reset();
        return;
    }
    m_audio_stream = audio;
    m_info.has_audio = true;
    m_info.sample_rate = m_audio_codec->sample_rate;
    m_info.channels = m_audio_codec->ch_layout.nb_channels;
}

ClipDecoder::~ClipDecoder()
{
    stop();
}

void ClipDecoder::start(
    FrameQueue& frames, SdlAudioOutput* audio, int serial, int width, int height, std::uint32_t wake_event)
{
    m_frames = &frames;
    m_audio = audio;
    m_wake_event = wake_event;
    m_serial = serial;
    m_width = width;
    m_height = height;
    if (m_audio && !start_resampler())
        m_audio = nullptr;
    m_audio_ended = m_audio == nullptr;
    m_thread = std::jthread([this](std::stop_token stop_token) { run(stop_token); });
}

void ClipDecoder::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_frames->abort();
    m_thread.join();
}

void ClipDecoder::seek(int serial, int frame, int width, int height)
{
    {
        std::scoped_lock lock(m_request_mutex);
        m_request = { serial, frame, width, height, true };
    }
    if (m_frames)
        m_frames->wake();
}

bool ClipDecoder::start_resampler()
{
    AVChannelLayout in_layout {};
    if (m_audio_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in_layout, m_audio_codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in_layout, &m_audio_codec->ch_layout) < 0)
        return false;
    AVChannelLayout out_layout {};
    av_channel_layout_default(&out_layout, m_audio->channels());
    SwrContext* raw = nullptr;
    int result = swr_alloc_set_opts2(&raw, &out_layout, AV_SAMPLE_FMT_S16, m_audio->sample_rate(), &in_layout,
        m_audio_codec->sample_fmt, m_audio_codec->sample_rate, 0, nullptr);
    m_resample.reset(raw);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    return result >= 0 && swr_init(m_resample.get()) >= 0;
}

int ClipDecoder::decode_first_frames(FrameQueue& frames, int count, int width, int height)
{
    m_frames = &frames;
    m_audio = nullptr;
    m_audio_ended = true;
    m_serial = 0;
    m_width = width;
    m_height = height;
    frames.start(m_serial);
    int made = 0;
    while (made < count && !m_video_ended) {
        bool progress = pump_video();
        for (; frames.peek(); frames.next())
            ++made;
        progress = read_packet() || progress;
        if (!progress)
            break;
    }
    return made;
}

void ClipDecoder::run(std::stop_token stop_token)
{
    while (!stop_token.stop_requested() && !m_frames->is_aborted()) {
        std::uint64_t seen = m_frames->changes();
        take_request();
        bool progress = pump_audio();
        progress = pump_video() || progress;
        if (m_video_ended && m_finished_serial.load(std::memory_order_relaxed) != m_serial) {
            m_finished_serial.store(m_serial, std::memory_order_release);
            if (m_wake_event != static_cast<std::uint32_t>(-1)) {
                SDL_Event event {};
                event.type = m_wake_event;
                SDL_PushEvent(&event);
            }
        }
        progress = read_packet() || progress;
        if (!progress)
            m_frames->wait_for_change(seen);
    }
}

void ClipDecoder::take_request()
{
    Request request;
    {
        std::scoped_lock lock(m_request_mutex);
        if (!m_request.pending)
            return;
        request = m_request;
        m_request.pending = false;
    }
    m_serial = request.serial;
    m_width = request.width;
    m_height = request.height;
    reposition(request.frame);
}

void ClipDecoder::reposition(int frame)
{
    m_video_packets.clear();
    m_audio_packets.clear();
    m_buffered_bytes = 0;
    m_staged_frames = 0;
    m_staged_offset = 0;
    avcodec_flush_buffers(m_video_codec.get());
    if (m_audio) {
        avcodec_flush_buffers(m_audio_codec.get());
        swr_init(m_resample.get()); // drops what it still held
    }
    m_demux_ended = false;
    m_video_drain_sent = false;
    m_video_ended = false;
    m_audio_drain_sent = false;
    m_audio_ended = m_audio == nullptr;
    m_skip_before_frame = frame;
    m_skip_before_time = frame / m_info.frame_rate;
    m_next_index = frame;
    m_next_sound_pts = m_skip_before_time;

    // Back to the key frame at or before the wanted one; the pictures between
    // it and the wanted one are decoded and dropped.
    const AVStream& stream = *m_format->streams[m_video_stream];
    std::int64_t target = m_video_start + av_rescale_q(frame, av_inv_q(m_rate), stream.time_base);
    if (av_seek_frame(m_format.get(), m_video_stream, target, AVSEEK_FLAG_BACKWARD) < 0
        && avformat_seek_file(m_format.get(), m_video_stream, INT64_MIN, target, target, 0) < 0) {
        log_debug(LogChannel::Media, "seek failed; the clip ends here");
        m_demux_ended = true;
    }
}

int ClipDecoder::frame_index(const AVFrame& picture) const
{
    std::int64_t pts = picture.best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        return m_next_index;
    const AVStream& stream = *m_format->streams[m_video_stream];
    std::int64_t index = av_rescale_q_rnd(pts - m_video_start, stream.time_base, av_inv_q(m_rate),
        static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    return static_cast<int>(std::clamp<std::int64_t>(index, INT_MIN / 2, INT_MAX / 2));
}

bool ClipDecoder::pump_video()
{
    m_video_hungry = false;
    if (m_video_ended)
        return false;
    VideoFrame* slot = m_frames->peek_writable();
    if (!slot)
        return false;
    for (int round = 0; round < pump_rounds; ++round) {
        int result = avcodec_receive_frame(m_video_codec.get(), m_picture.get());
        if (result == 0) {
            int index = frame_index(*m_picture);
            m_next_index = index + 1;
            if (index >= m_skip_before_frame) {
                convert_picture(*m_picture, *slot);
                slot->index = index;
                slot->time = index / m_info.frame_rate;
                slot->serial = m_serial;
                m_frames->push();
            }
            av_frame_unref(m_picture.get());
            return true;
        }
        if (result == AVERROR_EOF) {
            m_video_ended = true;
            return true;
        }
        // Needs input (or the last packet was damaged: go on with the next).
        if (!m_video_packets.empty()) {
            PacketPtr packet = std::move(m_video_packets.front());
            m_video_packets.pop_front();
            m_buffered_bytes -= static_cast<std::size_t>(packet->size);
            avcodec_send_packet(m_video_codec.get(), packet.get());
            continue;
        }
        if (m_demux_ended) {
            if (m_video_drain_sent) {
                m_video_ended = true; // a decoder that never reports its end
                return true;
            }
            avcodec_send_packet(m_video_codec.get(), nullptr);
            m_video_drain_sent = true;
            continue;
        }
        m_video_hungry = true;
        return false;
    }
    return true;
}

void ClipDecoder::convert_picture(const AVFrame& picture, VideoFrame& slot)
{
    if (m_width <= 0 || m_height <= 0) {
        slot.width = 0;
        slot.height = 0;
        return;
    }
    std::size_t needed = static_cast<std::size_t>(m_width) * m_height + picture_padding;
    // A new buffer, not a resized one: a slot that held larger pictures gives their memory back.
    if (slot.pixels.size() != needed)
        slot.pixels = std::vector<Pixel>(needed, black_pixel);
    slot.width = m_width;
    slot.height = m_height;

    bool full_range = picture.color_range == AVCOL_RANGE_JPEG;
    AVPixelFormat source = plain_format(static_cast<AVPixelFormat>(picture.format), full_range);
    // The scaler is made again only when the source or the size changes.
    // (sws_getCachedContext would do for this, but it cannot keep a range set
    // with sws_setColorspaceDetails: it makes a new context on the next call.)
    ScaleKey key { picture.width, picture.height, source, full_range, m_width, m_height };
    if (!m_scale || key != m_scale_key) {
        m_scale.reset(sws_getContext(picture.width, picture.height, source, m_width, m_height,
            AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (m_scale) {
            const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
            sws_setColorspaceDetails(
                m_scale.get(), coefficients, full_range ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        }
        m_scale_key = key;
    }
    if (!m_scale) {
        std::fill(slot.pixels.begin(), slot.pixels.end(), black_pixel);
        return;
    }
    std::uint8_t* destination[4]
        = { reinterpret_cast<std::uint8_t*>(slot.pixels.data()), nullptr, nullptr, nullptr };
    int destination_pitch[4] = { m_width * 4, 0, 0, 0 };
    sws_scale(
        m_scale.get(), picture.data, picture.linesize, 0, picture.height, destination, destination_pitch);
    // The scaler fills the unused byte with ones; our pixels keep it zero.
    for (Pixel& pixel : slot.pixels)
        pixel &= 0x00FFFFFF;
}

bool ClipDecoder::pump_audio()
{
    m_audio_hungry = false;
    if (m_audio_ended)
        return false;
    bool progress = false;
    std::size_t channels = static_cast<std::size_t>(m_audio->channels());
    for (int round = 0; round < pump_rounds; ++round) {
        if (m_staged_offset < m_staged_frames) {
            double pts = m_staged_pts + static_cast<double>(m_staged_offset) / m_audio->sample_rate();
            std::size_t taken = m_audio->write(m_staged.data() + m_staged_offset * channels,
                m_staged_frames - m_staged_offset, m_serial, pts);
            m_staged_offset += taken;
            progress = progress || taken > 0;
            if (m_staged_offset < m_staged_frames)
                return progress; // the ring is full
            continue;
        }
        int result = avcodec_receive_frame(m_audio_codec.get(), m_sound.get());
        if (result == 0) {
            stage_sound(*m_sound);
            av_frame_unref(m_sound.get());
            progress = true;
            continue;
        }
        if (result == AVERROR_EOF) {
            m_audio_ended = true;
            return true;
        }
        if (!m_audio_packets.empty()) {
            PacketPtr packet = std::move(m_audio_packets.front());
            m_audio_packets.pop_front();
            m_buffered_bytes -= static_cast<std::size_t>(packet->size);
            avcodec_send_packet(m_audio_codec.get(), packet.get());
            progress = true;
            continue;
        }
        if (m_demux_ended) {
            if (m_audio_drain_sent) {
                m_audio_ended = true;
                return true;
            }
            avcodec_send_packet(m_audio_codec.get(), nullptr);
            m_audio_drain_sent = true;
            continue;
        }
        m_audio_hungry = true;
        return progress;
    }
    return true;
}

void ClipDecoder::stage_sound(const AVFrame& sound)
{
    m_staged_frames = 0;
    m_staged_offset = 0;
    int capacity = swr_get_out_samples(m_resample.get(), sound.nb_samples);
    if (capacity <= 0)
        return;
    std::size_t channels = static_cast<std::size_t>(m_audio->channels());
    std::size_t needed = static_cast<std::size_t>(capacity) * channels;
    if (m_staged.size() < needed)
        m_staged.resize(needed);
    std::uint8_t* out[1] = { reinterpret_cast<std::uint8_t*>(m_staged.data()) };
    int produced = swr_convert(m_resample.get(), out, capacity,
        const_cast<const std::uint8_t**>(sound.extended_data), sound.nb_samples);
    if (produced <= 0)
        return;

    double rate = m_audio->sample_rate();
    double pts = m_next_sound_pts;
    if (sound.best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream& stream = *m_format->streams[m_audio_stream];
        pts = static_cast<double>(sound.best_effort_timestamp) * av_q2d(stream.time_base) - m_origin;
    }
    m_next_sound_pts = pts + produced / rate;
    m_staged_pts = pts;
    m_staged_frames = static_cast<std::size_t>(produced);
    // After a seek the sound starts where the picture does.
    if (pts < m_skip_before_time) {
        double skipped = std::ceil((m_skip_before_time - pts) * rate);
        m_staged_offset = std::min(m_staged_frames, static_cast<std::size_t>(skipped));
    }
}

bool ClipDecoder::read_packet()
{
    if (m_demux_ended || (!m_video_hungry && !m_audio_hungry) || m_buffered_bytes > max_buffered_bytes)
        return false;
    int result = av_read_frame(m_format.get(), m_packet.get());
    if (result == AVERROR(EAGAIN))
        return true;
    if (result < 0) {
        m_demux_ended = true; // the end, or a read error: either way the clip ends here
        return true;
    }
    std::deque<PacketPtr>* queue = nullptr;
    if (m_packet->stream_index == m_video_stream)
        queue = &m_video_packets;
    else if (m_packet->stream_index == m_audio_stream && !m_audio_ended)
        queue = &m_audio_packets;
    if (queue) {
        PacketPtr packet(av_packet_alloc());
        if (packet) {
            av_packet_move_ref(packet.get(), m_packet.get());
            m_buffered_bytes += static_cast<std::size_t>(packet->size);
            queue->push_back(std::move(packet));
        }
    }
    av_packet_unref(m_packet.get());
    return true;
}

}
