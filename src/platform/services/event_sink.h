#pragma once

#include "platform/geometry.h"
#include "platform/services/input.h"

#include <cstdint>

namespace platform {

// What the event loop delivers to the program, in the order the program
// relies on: for one left press mouse down, then at release click, then mouse
// up; a double click arrives at the second press before that press's mouse
// down, and its release brings no click; key down before key press.
class EventSink {
public:
    virtual ~EventSink() = default;

    // The points are the pointer's place in back-buffer pixels.
    virtual void mouse_down(Button, Point) = 0;
    virtual void mouse_up(Button, Point) = 0;
    virtual void mouse_move(Point) = 0;
    virtual void click() = 0;
    // The wheel turned by `steps` notches: positive away from the reader.
    virtual void mouse_wheel(int steps) = 0;
    virtual void key_down(KeyCode, KeyMods) = 0;
    virtual void key_press(std::uint8_t cp1251_character) = 0;

    // Timers: the 10 ms frame timer, the idle timer (at least 5 ms apart, only
    // while the window has the focus) and the one-shot loading timer.
    virtual bool frame_timer_enabled() const = 0;
    virtual void frame_timer() = 0;
    virtual void idle_timer() = 0;
    virtual bool loading_timer_enabled() const = 0;
    virtual void loading_timer() = 0;

    // Between frames: news from the media player (frames due, notifications).
    virtual void media_poll() = 0;

    // Once, when the first frame after loading is on the screen: the program
    // is up and may now do what it put off so as not to slow its start.
    virtual void first_frame_shown() = 0;
};

}
