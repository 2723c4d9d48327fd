#include "platform/sdl/sdl_event_loop.h"

#include "platform/bitmap.h"
#include "platform/cp1251.h"
#include "platform/dirty_rects.h"
#include "platform/event_sink.h"
#include "platform/log.h"
#include "platform/sdl/sdl_include.h"
#include "platform/sdl/sdl_screen.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

constexpr double FrameTimerMs = 10.0;
constexpr double IdleTimerMs = 5.0;
constexpr double LoadingDelayMs = 250.0;

KeyCode key_code(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Back;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_DELETE:
        return KeyCode::Delete;
    default:
        if (key >= SDLK_a && key <= SDLK_z)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
        if (key >= SDLK_0 && key <= SDLK_9)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
        if (key >= SDLK_F1 && key <= SDLK_F12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
        return KeyCode::None;
    }
}

// Alt+Enter switches between full screen and a window; the program never sees it.
bool is_window_mode_key(const SDL_KeyboardEvent& key)
{
    return (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)
        && (key.keysym.mod & KMOD_ALT) != 0;
}

class Clock {
public:
    Clock()
        : m_frequency(static_cast<double>(SDL_GetPerformanceFrequency()))
        , m_start(SDL_GetPerformanceCounter())
    {
    }
    double now_ms() const
    {
        return static_cast<double>(SDL_GetPerformanceCounter() - m_start) * 1000.0 / m_frequency;
    }

private:
    double m_frequency;
    Uint64 m_start;
};

double refresh_interval_ms(SDL_Window* window)
{
    SDL_DisplayMode mode {};
    int const display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
        return 1000.0 / mode.refresh_rate;
    return 1000.0 / 60.0;
}

}

void run_event_loop(SdlScreen& screen, EventSink& sink, const Bitmap& front, DirtyRects& front_damage)
{
    Clock const clock;
    double const present_interval = refresh_interval_ms(SDL_GetMouseFocus());
    // The loading timer runs from the moment the window was made, so that
    // what the program sets up after it takes none of the wait.
    double const loading_due
        = clock.now_ms() + std::max(0.0, LoadingDelayMs - screen.milliseconds_since_creation());
    double frame_due = 0;
    double idle_due = 0;
    double last_present = -1e9;
    bool focused = true;
    bool suppress_click = false;
    bool first_frame_after_loading = false;
    SDL_StartTextInput();

    while (!screen.close_requested()) {
        double now = clock.now_ms();
        double next = now + 100.0;
        if (sink.loading_timer_enabled())
            next = std::min(next, loading_due);
        if (sink.frame_timer_enabled())
            next = std::min(next, frame_due);
        if (focused)
            next = std::min(next, idle_due);
        if (!front_damage.is_empty())
            next = std::min(next, last_present + present_interval);

        SDL_Event event;
        // Rounded up: a wait cut down to 0 ms would spin until the due time.
        int const wait = static_cast<int>(std::ceil(std::max(0.0, next - now)));
        bool have_event = wait > 0 ? SDL_WaitEventTimeout(&event, wait) != 0 : SDL_PollEvent(&event) != 0;
        while (have_event && !screen.close_requested()) {
            switch (event.type) {
            case SDL_QUIT:
                // The desktop closes the window (window manager, Alt+F4).
                screen.close();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    focused = true;
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    focused = false;
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED
                    || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    screen.refresh_layout();
                    front_damage.add_all();
                }
                break;
            case SDL_DISPLAYEVENT:
                // A screen added, taken away or turned: full screen covers the desktop as it is now.
                screen.fit_to_desktop();
                front_damage.add_all();
                break;
            case SDL_MOUSEMOTION:
                sink.mouse_move();
                break;
            case SDL_MOUSEBUTTONDOWN: {
                Button const button = event.button.button == SDL_BUTTON_LEFT ? Button::Left
                    : event.button.button == SDL_BUTTON_RIGHT                ? Button::Right
                                                                             : Button::Middle;
                if (button == Button::Left && event.button.clicks >= 2 && event.button.clicks % 2 == 0) {
                    // A double click is taken at its second press, and its release brings no click.
                    sink.click();
                    suppress_click = true;
                }
                sink.mouse_down(button, screen.to_image({ event.button.x, event.button.y }));
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                Button const button = event.button.button == SDL_BUTTON_LEFT ? Button::Left
                    : event.button.button == SDL_BUTTON_RIGHT                ? Button::Right
                                                                             : Button::Middle;
                if (button == Button::Left) {
                    if (!suppress_click)
                        sink.click();
                    suppress_click = false;
                }
                sink.mouse_up(button, screen.to_image({ event.button.x, event.button.y }));
                break;
            }
            case SDL_KEYDOWN: {
                if (is_window_mode_key(event.key)) {
                    if (!event.key.repeat) {
                        screen.toggle_window_mode();
                        front_damage.add_all();
                    }
                    break;
                }
                KeyCode const key = key_code(event.key.keysym.sym);
                sink.key_down(key);
                if (auto const character = control_character(key))
                    sink.key_press(*character);
                break;
            }
            case SDL_TEXTINPUT:
                for (char c : utf8_to_cp1251(event.text.text))
                    sink.key_press(static_cast<std::uint8_t>(c));
                break;
            default:
                break;
            }
            // The wait above has already read what the display sent; take the
            // rest of the queue without asking the display again.
            have_event = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        }
        if (screen.close_requested())
            break;

        sink.media_poll();
        now = clock.now_ms();
        if (sink.loading_timer_enabled() && now >= loading_due) {
            sink.loading_timer();
            first_frame_after_loading = true;
        }
        if (sink.frame_timer_enabled() && now >= frame_due) {
            sink.frame_timer();
            frame_due = now + FrameTimerMs;
        }
        if (focused && now >= idle_due) {
            sink.idle_timer();
            idle_due = now + IdleTimerMs;
        }
        now = clock.now_ms();
        if (!front_damage.is_empty() && now - last_present >= present_interval) {
            screen.present(front, front_damage);
            front_damage.clear();
            last_present = now;
            if (first_frame_after_loading && sink.frame_timer_enabled()) {
                log_debug(LogChannel::Startup, "first frame after loading shown");
                first_frame_after_loading = false;
            }
        }
    }
    SDL_StopTextInput();
}

}
