#pragma once

#include "platform/media/ffmpeg_handles.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {

class FrameQueue;
class SdlAudioOutput;
struct VideoFrame;

// What the player needs to know of an open clip.
struct ClipInfo {
    int width { 0 };
    int height { 0 };
    double frame_rate { 25 }; // frames per second
    int length { 0 }; // in frames
    bool has_audio { false };
    int sample_rate { 0 };
    int channels { 0 };
};

// One clip's demuxer and decoders, and the thread that runs them: it reads
// packets, decodes them, converts pictures to the display size into the frame
// queue and sound to the device format into the audio output. The GUI thread
// only starts it, asks it to seek and stops it.
class ClipDecoder {
public:
    // Null when the file cannot be read as a clip with a decodable picture,
    // or when its pictures are larger than a full-HD picture.
    static std::unique_ptr<ClipDecoder> open(const std::string& path);
    // The same for a clip held in memory; `data` must outlive the decoder.
    static std::unique_ptr<ClipDecoder> open_memory(std::span<const std::uint8_t> data);

    struct Key {
    private:
        friend class ClipDecoder;
        Key() = default;
    };
    explicit ClipDecoder(Key) { }
    ~ClipDecoder();

    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    const ClipInfo& info() const { return m_info; }

    // Starts decoding from the clip's beginning for `serial`, pictures of
    // width × height. `audio` may be null: the sound is then skipped. When the
    // last picture of a serial is queued, an SDL event of type `wake_event`
    // is pushed (if it is not (uint32)-1).
    void start(FrameQueue& frames, SdlAudioOutput* audio, int serial, int width, int height,
        std::uint32_t wake_event);
    // Abort, wake, join; harmless when not started.
    void stop();

    // GUI thread, after flushing the frame queue and the audio to `serial`:
    // go on from `frame` with pictures of width × height.
    void seek(int serial, int frame, int width, int height);

    // Instead of start(), on the calling thread and without sound: decodes
    // pictures of width × height into `frames` and takes them out again,
    // until `count` are made or the clip ends. Returns how many were made.
    // (For checking clip data; the decoder is not started afterwards.)
    int decode_first_frames(FrameQueue& frames, int count, int width, int height);

    // The newest serial whose last picture has been queued.
    int finished_serial() const { return m_finished_serial.load(std::memory_order_acquire); }

private:
    struct MemorySource {
        std::span<const std::uint8_t> data;
        std::size_t position { 0 };
    };
    static int read_memory(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek_memory(void* opaque, std::int64_t offset, int whence);
    static std::unique_ptr<ClipDecoder> probe(std::unique_ptr<ClipDecoder> decoder, const char* url);
    // Steps of probe(); each false leaves the clip refused.
    bool open_container(const char* url);
    bool open_video_stream();
    void open_audio_stream();

    void run(std::stop_token stop_token);
    void take_request();
    void reposition(int frame);
    bool pump_video();
    bool pump_audio();
    bool read_packet();
    void convert_picture(const AVFrame& picture, VideoFrame& slot);
    void stage_sound(const AVFrame& sound);
    int frame_index(const AVFrame& picture) const;
    bool start_resampler();

    // Set by open(), then read-only. A clip in memory is read through m_io
    // from m_source; both outlive m_format, which reads through them.
    std::unique_ptr<MemorySource> m_source;
    IoContextPtr m_io;
    ClipInfo m_info;
    AVRational m_rate { 25, 1 };
    std::int64_t m_video_start { 0 }; // in the video stream's time base
    double m_origin { 0 }; // seconds; clip time 0
    int m_video_stream { -1 };
    int m_audio_stream { -1 };

    // Decode thread (set up before it starts).
    FormatContextPtr m_format;
    CodecContextPtr m_video_codec;
    CodecContextPtr m_audio_codec;
    ScaleContextPtr m_scale;
    ResampleContextPtr m_resample;
    PacketPtr m_packet;
    FramePtr m_picture;
    FramePtr m_sound;
    FrameQueue* m_frames { nullptr };
    SdlAudioOutput* m_audio { nullptr };
    std::uint32_t m_wake_event { 0 };
    std::deque<PacketPtr> m_video_packets;
    std::deque<PacketPtr> m_audio_packets;
    std::size_t m_buffered_bytes { 0 };
    std::vector<std::int16_t> m_staged; // converted sound not yet in the ring
    std::size_t m_staged_frames { 0 };
    std::size_t m_staged_offset { 0 };
    double m_staged_pts { 0 };
    double m_next_sound_pts { 0 };
    int m_serial { 0 };
    int m_width { 0 };
    int m_height { 0 };
    int m_skip_before_frame { 0 };
    double m_skip_before_time { 0 };
    int m_next_index { 0 };
    struct ScaleKey {
        int source_width { 0 };
        int source_height { 0 };
        int source_format { -1 };
        bool full_range { false };
        int width { 0 };
        int height { 0 };
        bool operator==(const ScaleKey&) const = default;
    };
    ScaleKey m_scale_key; // what m_scale was last set up for
    bool m_demux_ended { false };
    bool m_video_drain_sent { false };
    bool m_video_ended { false };
    bool m_audio_drain_sent { false };
    bool m_audio_ended { true };
    bool m_video_hungry { false };
    bool m_audio_hungry { false };

    // Shared with the GUI thread.
    struct Request {
        int serial { 0 };
        int frame { 0 };
        int width { 0 };
        int height { 0 };
        bool pending { false };
    };
    std::mutex m_request_mutex;
    Request m_request; // guarded by m_request_mutex
    std::atomic<int> m_finished_serial { -1 };

    // Started last, stopped first.
    std::jthread m_thread;
};

}
