#pragma once

#include "platform/media/clock.h"
#include "platform/media/frame_queue.h"
#include "platform/services/media_player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::sdl {
class SdlAudioDevice;
}

namespace platform::media {

class ClipDecoder;
class SdlAudioOutput;

// The clip player on FFmpeg, with the sound on an SDL audio device.
//
// Every public member runs on the GUI thread, which owns all the player's
// state. A ClipDecoder thread decodes ahead into a FrameQueue (and the sound
// into the SdlAudioOutput's ring); poll() shows the picture whose time has
// come by the audio clock when the sound is heard, else by the wall clock.
// Notifications are counted here and handed to the handler only by poll().
class FfmpegMediaPlayer final : public MediaPlayer {
public:
    // The clip's sound goes to `audio`, the program's one audio device.
    static std::unique_ptr<FfmpegMediaPlayer> create(sdl::SdlAudioDevice& audio);

    // Only create() makes one (no clip open yet).
    struct Key {
    private:
        friend class FfmpegMediaPlayer;
        Key() = default;
    };
    FfmpegMediaPlayer(Key, sdl::SdlAudioDevice& audio);
    ~FfmpegMediaPlayer() override;

    FfmpegMediaPlayer(const FfmpegMediaPlayer&) = delete;
    FfmpegMediaPlayer& operator=(const FfmpegMediaPlayer&) = delete;

    // The SDL event type the decode thread pushes when a clip has been decoded
    // to its end, so that a loop waiting for events wakes up and polls; the
    // event carries nothing else. (uint32)-1 when SDL has none left.
    static std::uint32_t wake_event_type();

    bool open(const std::string& path) override;
    void close() override;
    bool is_open() const override;

    // Ignored while no clip is open; open() sets the clip's own size at 0, 0.
    void set_display_rect(Rect rect) override;

    bool play() override;
    bool stop() override;
    bool pause() override;
    bool step() override;
    bool back() override;

    int position() const override { return m_position; }
    bool set_position(int frame) override;
    int length() const override { return m_length; }
    PlayerMode mode() const override { return m_mode; }
    bool has_shown_picture() const override { return m_pictures_seen; }

    void set_notify(bool on) override { m_notify_next = on; }
    void set_notify_handler(std::function<void()> handler) override { m_notify_handler = std::move(handler); }

    void poll(Bitmap& front, DirtyRects& damage, Painting painting) override;
    bool play_and_wait(Bitmap& front, DirtyRects& damage, const std::function<void()>& present) override;

private:
    // Bookkeeping of one command: its own notification when armed by set_notify.
    void begin_command();
    // Ends a play in progress (playing or paused): the mode becomes Stopped and
    // the play's notification falls due.
    void interrupt_play();
    void start_playing(bool notify_at_end);
    void halt_output();
    // A paused play goes on: the mode becomes Playing, its notification armed.
    void resume_output();
    // Drops what was decoded and has the decoder go on from `frame`.
    void reposition(int frame);
    bool seek_to(int frame);
    double master_clock(double now);
    // Shows the picture due now, if any, and ends the play at the clip's end.
    // True when a picture was painted.
    bool refresh(Bitmap& front, DirtyRects& damage, Painting painting);
    void show(const VideoFrame& frame, Bitmap& front, DirtyRects& damage) const;

    // GUI thread.
    sdl::SdlAudioDevice& m_audio_device;
    std::unique_ptr<SdlAudioOutput> m_audio; // null: silent
    FrameQueue m_frames;
    std::unique_ptr<ClipDecoder> m_decoder; // null: no clip open
    Rect m_display_rect;
    PlayerMode m_mode { PlayerMode::NotReady };
    int m_position { 0 };
    int m_length { 0 };
    int m_step { 1 };
    double m_frame_duration { 0.04 };
    int m_serial { 0 };
    Clock m_video_clock; // wall-clock time of the clip, slaved to the sound
    double m_last_shown_time { 0 };
    bool m_show_pending { false }; // after a seek: show the first picture even when not playing
    bool m_painted { false }; // a picture of this clip is on the screen
    bool m_pictures_seen { false }; // the clip has yielded a picture since it was opened
    bool m_play_notify_armed { false };
    bool m_notify_next { false };
    int m_notifications_due { 0 };
    bool m_audio_warned { false };
    std::function<void()> m_notify_handler;
};

}
