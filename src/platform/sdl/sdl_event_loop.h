#pragma once

#include <cstdint>

namespace platform {
class Bitmap;
class DirtyRects;
class EventSink;
}

namespace platform::sdl {

class SdlScreen;

// Runs until the window closes: delivers SDL's events and the timers to the
// sink, sleeps between due times, and presents the front surface when it
// changed, at most once per display refresh.
void run_event_loop(SdlScreen& screen, EventSink& sink, const Bitmap& front, DirtyRects& front_damage);

// Shows `picture` (800×600) with the system pointer until the reader presses a
// key or clicks, or the window is closed (by the desktop, or a SIGTERM or
// SIGINT, which SDL turns into a request to quit).
void show_until_dismissed(SdlScreen& screen, const Bitmap& picture);

}
