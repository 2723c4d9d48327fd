#pragma once

#include "platform/geometry.h"

#include <functional>
#include <string>

namespace platform {

class Bitmap;
class DirtyRects;

// The player's state, numbered as the program's tables number it.
enum class PlayerMode {
    NotReady = 0,
    Stopped = 1,
    Playing = 2,
    Recording = 3,
    Seeking = 4,
    Paused = 5,
    Open = 6,
};

// Whether poll() paints the picture that is due into the front surface, or
// only keeps time (the clip's view is not on the screen).
enum class Painting {
    Shown,
    Hidden,
};

// A video clip player (AVI content whatever the file's extension). Positions
// and lengths are in frames. Every method is called on the GUI thread; a
// failing command returns false and changes nothing else.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Gets ready ahead what opening the first clip needs, without making the
    // caller wait (a player loaded on first use starts loading). Optional.
    virtual void prepare() { }

    // Opens a clip (UTF-8 path); the position is 0, the mode Stopped.
    [[nodiscard]] virtual bool open(const std::string& path) = 0;
    // Closes the clip; harmless when none is open. The mode becomes NotReady.
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    // Where the frames go on the front surface (the clip is scaled to fill it).
    virtual void set_display_rect(Rect rect) = 0;

    // Starts playing from the current position without waiting; at the end of
    // the clip it rewinds first. A notification follows when playing ends or
    // is interrupted (by stop, pause, seek, step, back or close).
    [[nodiscard]] virtual bool play() = 0;
    [[nodiscard]] virtual bool stop() = 0;
    // A toggle: pauses a playing clip, resumes a paused one.
    [[nodiscard]] virtual bool pause() = 0;
    // Forward or backward by the step size, a tenth of the length (at least 1).
    [[nodiscard]] virtual bool step() = 0;
    [[nodiscard]] virtual bool back() = 0;

    virtual int position() const = 0;
    [[nodiscard]] virtual bool set_position(int frame) = 0;
    virtual int length() const = 0;
    virtual int start() const { return 0; }
    virtual PlayerMode mode() const = 0;
    // True once the open clip has yielded a picture (shown or, while hidden,
    // passed over at its time).
    virtual bool has_shown_picture() const = 0;

    // Arms the notification of the next command (play arms it by itself).
    virtual void set_notify(bool on) = 0;
    // Called (on the GUI thread, from poll()) once for every notification.
    virtual void set_notify_handler(std::function<void()> handler) = 0;

    // GUI thread, between frames: paints the frame whose time has come into
    // `front` at the display rectangle (reporting it to `damage`), unless
    // `painting` is Hidden, and delivers pending notifications. Cheap when
    // nothing is due.
    virtual void poll(Bitmap& front, DirtyRects& damage, Painting painting) = 0;

    // Plays the open clip from its position to its end and only then returns.
    // `present` is called whenever a new frame has been painted into `front`,
    // so the caller can put it on the screen; input stays queued meanwhile.
    // A request to quit (a quit signal, the desktop closing the window) ends
    // the wait at once and stays queued as well. False when the clip could
    // not be played (none open, or its pictures stopped coming).
    [[nodiscard]] virtual bool play_and_wait(
        Bitmap& front, DirtyRects& damage, const std::function<void()>& present)
        = 0;
};

}
