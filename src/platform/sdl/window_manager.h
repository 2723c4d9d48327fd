#pragma once

struct SDL_Window;

namespace platform::sdl {

// Whether a window manager answers for the window's display. Without one, a
// request for full screen goes unanswered (SDL waits for an answer for a
// while); the program then covers the screen by its window's own size and place.
// Displays other than X11 always have their compositor.
bool window_manager_running(SDL_Window* window);

}
