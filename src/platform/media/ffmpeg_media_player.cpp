#include "platform/media/ffmpeg_media_player.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/log.h"
#include "platform/media/clip_decoder.h"
#include "platform/media/ffmpeg_include.h"
#include "platform/media/mixer_audio_output.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

namespace platform::media {

namespace {

// A picture is due when the clock has reached its time, give or take this.
constexpr double due_slack_seconds = 0.001;
// play_and_wait() sleeps at most this long between looks at the queue.
constexpr double longest_wait_seconds = 0.010;
constexpr double shortest_wait_seconds = 0.001;
// play_and_wait() gives up when no picture has come for this long.
constexpr double stall_seconds = 5.0;

}

std::unique_ptr<FfmpegMediaPlayer> FfmpegMediaPlayer::create(AudioMixer& audio)
{
    // FFmpeg's own messages (a damaged frame, a missing marker) would come per
    // frame; they are shown only when the media debug channel is on.
    static const bool quieted = [] {
        const char* channels = std::getenv("VELMORA_DEBUG");
        bool debugging = channels && std::string_view(channels).find("media") != std::string_view::npos;
        av_log_set_level(debugging ? AV_LOG_INFO : AV_LOG_QUIET);
        return true;
    }();
    (void)quieted;
    return std::make_unique<FfmpegMediaPlayer>(Key {}, audio);
}

FfmpegMediaPlayer::FfmpegMediaPlayer(Key, AudioMixer& audio)
    : m_mixer(audio)
{
}

FfmpegMediaPlayer::~FfmpegMediaPlayer()
{
    close();
}

std::uint32_t FfmpegMediaPlayer::wake_event_type()
{
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

// ---- Opening and closing ----

bool FfmpegMediaPlayer::open(const std::string& path)
{
    close();
    std::unique_ptr<ClipDecoder> decoder = ClipDecoder::open(path);
    if (!decoder) {
        log_debug(LogChannel::Media, "cannot open the clip " + path);
        return false;
    }
    const ClipInfo& info = decoder->info();

    ++m_serial;
    m_frames.start(m_serial);
    if (info.has_audio) {
        std::string failure;
        m_audio = MixerAudioOutput::open(
            m_mixer, [this] { m_frames.wake(); }, failure);
        if (m_audio) {
            m_audio->flush(m_serial);
        } else if (!m_audio_warned) {
            log_warning("видео воспроизводится без звука: " + failure);
            m_audio_warned = true;
        }
    }
    m_display_rect = { 0, 0, info.width, info.height };
    decoder->start(m_frames, m_audio.get(), m_serial, info.width, info.height, wake_event_type());
    m_decoder = std::move(decoder);

    m_mode = PlayerMode::Stopped;
    m_position = 0;
    m_length = info.length;
    m_step = std::max(1, m_length / 10);
    m_frame_duration = 1.0 / info.frame_rate;
    m_video_clock = Clock {};
    m_last_shown_time = 0;
    m_show_pending = false;
    m_painted = false;
    m_pictures_seen = false;
    m_play_notify_armed = false;
    begin_command();
    return true;
}

void FfmpegMediaPlayer::close()
{
    if (!m_decoder)
        return;
    begin_command();
    interrupt_play();
    // Torn down in the reverse order of open(): decode thread, audio device, clip.
    if (m_audio)
        m_audio->set_playing(false);
    m_decoder->stop();
    m_audio.reset();
    m_decoder.reset();
    m_mode = PlayerMode::NotReady;
    m_position = 0;
    m_length = 0;
    m_step = 1;
    m_show_pending = false;
}

bool FfmpegMediaPlayer::is_open() const
{
    return m_decoder != nullptr;
}

void FfmpegMediaPlayer::set_display_rect(Rect rect)
{
    if (!m_decoder)
        return;
    bool resized = rect.width() != m_display_rect.width() || rect.height() != m_display_rect.height();
    m_display_rect = rect;
    if (!resized)
        return;
    // The queued pictures have the old size: decode the current one again.
    bool show_again = m_mode != PlayerMode::Playing && (m_show_pending || m_painted);
    reposition(m_position);
    m_show_pending = show_again;
}

// ---- Commands ----

bool FfmpegMediaPlayer::play()
{
    if (!m_decoder)
        return false;
    m_notify_next = false; // a play reports anyway
    switch (m_mode) {
    case PlayerMode::Playing:
        // The new play takes over the running one, which reports as interrupted.
        if (m_play_notify_armed)
            ++m_notifications_due;
        m_play_notify_armed = true;
        return true;
    case PlayerMode::Paused:
        resume_output();
        return true;
    default:
        start_playing(true);
        return true;
    }
}

bool FfmpegMediaPlayer::stop()
{
    if (!m_decoder)
        return false;
    begin_command();
    interrupt_play();
    return true;
}

bool FfmpegMediaPlayer::pause()
{
    if (!m_decoder)
        return false;
    begin_command();
    if (m_mode == PlayerMode::Playing) {
        halt_output();
        m_mode = PlayerMode::Paused;
        if (std::exchange(m_play_notify_armed, false))
            ++m_notifications_due;
    } else if (m_mode == PlayerMode::Paused) {
        resume_output();
    }
    return true;
}

bool FfmpegMediaPlayer::step()
{
    return seek_to(m_position + m_step);
}

bool FfmpegMediaPlayer::back()
{
    return seek_to(m_position - m_step);
}

bool FfmpegMediaPlayer::set_position(int frame)
{
    return seek_to(frame);
}

bool FfmpegMediaPlayer::seek_to(int frame)
{
    if (!m_decoder)
        return false;
    begin_command();
    interrupt_play();
    // A seek to or past the end shows the last picture and plays on from it;
    // the end itself would make the next play start over from the beginning.
    reposition(std::clamp(frame, 0, std::max(0, m_length - 1)));
    m_show_pending = true;
    return true;
}

void FfmpegMediaPlayer::begin_command()
{
    if (std::exchange(m_notify_next, false))
        ++m_notifications_due;
}

void FfmpegMediaPlayer::interrupt_play()
{
    if (m_mode != PlayerMode::Playing && m_mode != PlayerMode::Paused)
        return;
    halt_output();
    m_mode = PlayerMode::Stopped;
    if (std::exchange(m_play_notify_armed, false))
        ++m_notifications_due;
}

void FfmpegMediaPlayer::start_playing(bool notify_at_end)
{
    if (m_position >= m_length) {
        reposition(0);
        m_show_pending = true;
    }
    m_video_clock = Clock {};
    m_video_clock.set(m_position * m_frame_duration, m_serial, seconds_now());
    m_last_shown_time = m_position * m_frame_duration;
    if (m_audio)
        m_audio->set_playing(true);
    m_mode = PlayerMode::Playing;
    m_play_notify_armed = notify_at_end;
}

void FfmpegMediaPlayer::halt_output()
{
    if (m_audio)
        m_audio->set_playing(false);
    m_video_clock.set_paused(true, seconds_now());
}

void FfmpegMediaPlayer::resume_output()
{
    m_video_clock.set_paused(false, seconds_now());
    if (m_audio)
        m_audio->set_playing(true);
    m_mode = PlayerMode::Playing;
    m_play_notify_armed = true;
}

void FfmpegMediaPlayer::reposition(int frame)
{
    // Queue and ring first: from here on they refuse what the decoder still
    // makes for the old serial; then the decoder is told where to go on.
    ++m_serial;
    m_frames.flush(m_serial);
    if (m_audio)
        m_audio->flush(m_serial);
    m_decoder->seek(m_serial, frame, m_display_rect.width(), m_display_rect.height());
    m_position = frame;
    m_last_shown_time = frame * m_frame_duration;
}

// ---- Pictures and notifications ----

double FfmpegMediaPlayer::master_clock(double now)
{
    if (m_audio) {
        if (std::optional<double> heard = m_audio->clock(m_serial, now)) {
            m_video_clock.set(*heard, m_serial, now);
            return *heard;
        }
    }
    return m_video_clock.get(now);
}

bool FfmpegMediaPlayer::refresh(Bitmap& front, DirtyRects& damage, Painting painting)
{
    bool const shown = painting == Painting::Shown;
    if (m_mode != PlayerMode::Playing) {
        if (!m_show_pending)
            return false;
        const VideoFrame* frame = m_frames.peek();
        if (!frame)
            return false;
        if (shown)
            show(*frame, front, damage);
        m_frames.next();
        m_show_pending = false;
        m_painted = m_painted || shown;
        m_pictures_seen = true;
        return shown;
    }

    double clock = master_clock(seconds_now());
    bool painted = false;
    while (const VideoFrame* frame = m_frames.peek()) {
        if (frame->time > clock + due_slack_seconds)
            break;
        m_position = std::clamp(frame->index, 0, m_length);
        m_last_shown_time = frame->time;
        // A picture whose successor is due as well is late: skip it.
        const VideoFrame* after = m_frames.peek_next();
        bool late = after && after->time <= clock + due_slack_seconds;
        if (!late && shown) {
            show(*frame, front, damage);
            painted = true;
        }
        m_pictures_seen = true;
        m_frames.next();
        if (!late)
            break;
    }
    if (painted) {
        m_show_pending = false;
        m_painted = true;
    }

    // The end: every picture decoded (read before looking at the queue, which
    // the decoder fills before it says so), shown, and the last one's time over.
    bool decoded_all = m_decoder->finished_serial() == m_serial;
    if (decoded_all && m_frames.size() == 0
        && clock >= m_last_shown_time + m_frame_duration - due_slack_seconds) {
        halt_output();
        m_mode = PlayerMode::Stopped;
        m_position = m_length;
        if (std::exchange(m_play_notify_armed, false))
            ++m_notifications_due;
    }
    return painted;
}

void FfmpegMediaPlayer::show(const VideoFrame& frame, Bitmap& front, DirtyRects& damage) const
{
    if (frame.width != m_display_rect.width() || frame.height != m_display_rect.height() || frame.width <= 0)
        return;
    Rect target = m_display_rect.intersected(front.rect());
    if (target.is_empty())
        return;
    int column = target.left - m_display_rect.left;
    for (int y = target.top; y < target.bottom; ++y) {
        const Pixel* source
            = frame.pixels.data() + static_cast<std::size_t>(y - m_display_rect.top) * frame.width + column;
        std::copy_n(source, target.width(), front.scanline(y) + target.left);
    }
    damage.add(target);
}

void FfmpegMediaPlayer::poll(Bitmap& front, DirtyRects& damage, Painting painting)
{
    if (m_decoder)
        refresh(front, damage, painting);
    // Only those due now: what the handler's own commands add waits for the next poll.
    int due = std::exchange(m_notifications_due, 0);
    for (; due > 0 && m_notify_handler; --due)
        m_notify_handler();
}

bool FfmpegMediaPlayer::play_and_wait(Bitmap& front, DirtyRects& damage, const std::function<void()>& present)
{
    if (!m_decoder)
        return false;
    begin_command();
    interrupt_play();
    start_playing(false);
    double last_picture = seconds_now();
    while (m_mode == PlayerMode::Playing) {
        // Asked to quit (a quit signal, the desktop closing the window): the
        // wait ends here, and the request stays queued for the event loop.
        if (SDL_QuitRequested()) {
            interrupt_play();
            return true;
        }
        if (refresh(front, damage, Painting::Shown)) {
            if (present)
                present();
            last_picture = seconds_now();
        }
        if (m_mode != PlayerMode::Playing)
            break;
        double now = seconds_now();
        if (now - last_picture > stall_seconds) {
            log_warning("видео перестало поступать, его воспроизведение прервано");
            interrupt_play();
            return false;
        }
        double wait = longest_wait_seconds;
        if (const VideoFrame* frame = m_frames.peek())
            wait = std::clamp(frame->time - master_clock(now), shortest_wait_seconds, longest_wait_seconds);
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return true;
}

}
