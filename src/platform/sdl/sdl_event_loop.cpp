#include "platform/sdl/sdl_event_loop.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/log.h"
#include "platform/sdl/sdl_include.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/services/event_sink.h"
#include "platform/services/present_pacing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::sdl {

namespace {

constexpr double FrameTimerMs = 10.0;
constexpr double IdleTimerMs = 5.0;
constexpr double LoadingDelayMs = 250.0;
// A timer due this little after the one that woke the loop runs in the same
// wake-up: the two frame timers then keep step instead of waking the program
// half again as often.
constexpr double TimerSlackMs = 1.0;
// How often the error screen looks for a signal that asks the program to end.
constexpr int SignalCheckMs = 250;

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

// Shift, Ctrl, Alt and the like, which are held for another key.
bool is_modifier_key(SDL_Keycode key)
{
    return (key >= SDLK_LCTRL && key <= SDLK_RGUI) || key == SDLK_CAPSLOCK || key == SDLK_NUMLOCKCLEAR
        || key == SDLK_SCROLLLOCK || key == SDLK_MODE;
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

// The loop's state between events: due times of the timers and of the next
// present, the focus, and what the last press left for its release.
class EventLoop {
public:
    EventLoop(SdlScreen& screen, EventSink& sink, const Bitmap& front, DirtyRects& front_damage)
        : m_screen(screen)
        , m_sink(sink)
        , m_front(front)
        , m_front_damage(front_damage)
        // The loading timer runs from the moment the window's making began, so
        // that neither opening the display nor what the program sets up after
        // takes any of the wait.
        , m_loading_due(
              m_clock.now_ms() + std::max(0.0, LoadingDelayMs - screen.milliseconds_since_creation()))
    {
        follow_display();
    }

    void run()
    {
        SDL_StartTextInput();
        while (!m_screen.close_requested()) {
            take_events();
            if (m_screen.close_requested())
                break;
            m_sink.media_poll();
            run_due_timers();
            present_when_due();
        }
        SDL_StopTextInput();
    }

private:
    // Waits for the first event until something falls due, then takes what is queued.
    void take_events()
    {
        double const now = m_clock.now_ms();
        SDL_Event event;
        // Rounded up: a wait cut down to 0 ms would spin until the due time.
        int const wait = static_cast<int>(std::ceil(std::max(0.0, next_due(now) - now)));
        bool have_event = wait > 0 ? SDL_WaitEventTimeout(&event, wait) != 0 : SDL_PollEvent(&event) != 0;
        while (have_event && !m_screen.close_requested()) {
            dispatch(event);
            // The wait above has already read what the display sent; take the
            // rest of the queue without asking the display again.
            have_event = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        }
    }

    double next_due(double now) const
    {
        double next = now + 100.0;
        if (m_sink.loading_timer_enabled())
            next = std::min(next, m_loading_due);
        if (m_sink.frame_timer_enabled())
            next = std::min(next, m_frame_due);
        if (m_focused)
            next = std::min(next, m_idle_due);
        // While the idle timer runs it wakes the loop every few milliseconds,
        // and a due present waits for that wake-up instead of one of its own.
        if (!m_front_damage.is_empty() && !m_focused)
            next = std::min(next, m_pacing.due_ms());
        return next;
    }

    // Presents follow the refresh of the display the window is on now.
    void follow_display()
    {
        int const rate = m_screen.refresh_rate();
        m_pacing.set_refresh_rate(rate);
        std::string const told
            = rate > 0 ? "refreshes at " + std::to_string(rate) + " Hz" : "tells no refresh rate";
        log_debug(LogChannel::Startup,
            "the window's display " + told + "; presents at most every "
                + std::to_string(m_pacing.interval_ms()) + " ms");
    }

    void dispatch(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            // The desktop closes the window (window manager, Alt+F4).
            m_screen.close();
            break;
        case SDL_WINDOWEVENT:
            on_window_event(event.window);
            break;
        case SDL_DISPLAYEVENT:
            on_display_event();
            break;
        case SDL_MOUSEMOTION:
            m_sink.mouse_move(m_screen.position_reported({ event.motion.x, event.motion.y }));
            break;
        case SDL_MOUSEBUTTONDOWN:
            on_button_down(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            on_button_up(event.button);
            break;
        case SDL_MOUSEWHEEL:
            on_wheel(event.wheel);
            break;
        case SDL_KEYDOWN:
            on_key_down(event.key);
            break;
        case SDL_TEXTINPUT:
            on_text_input(event.text);
            break;
        default:
            // The player's wake-up events only end the wait; its news is polled after the events.
            break;
        }
    }

    void on_window_event(const SDL_WindowEvent& window)
    {
        if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            m_focused = true;
        else if (window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            m_focused = false;
        else if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED || window.event == SDL_WINDOWEVENT_EXPOSED) {
            m_screen.refresh_layout();
            m_front_damage.add_all();
        }
        // Moved to another display, or the display's mode changed under a full-screen window.
        if (window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            follow_display();
    }

    // A screen added, taken away or turned: full screen covers the desktop as it is now.
    void on_display_event()
    {
        m_screen.fit_to_desktop();
        m_front_damage.add_all();
        follow_display();
    }

    static Button button_of(const SDL_MouseButtonEvent& press)
    {
        if (press.button == SDL_BUTTON_LEFT)
            return Button::Left;
        if (press.button == SDL_BUTTON_RIGHT)
            return Button::Right;
        if (press.button == SDL_BUTTON_X1)
            return Button::Back;
        if (press.button == SDL_BUTTON_X2)
            return Button::Forward;
        return Button::Middle;
    }

    void on_button_down(const SDL_MouseButtonEvent& press)
    {
        Button const button = button_of(press);
        if (button == Button::Left && press.clicks >= 2 && press.clicks % 2 == 0) {
            // A double click is taken at its second press, and its release brings no click.
            m_sink.click();
            m_suppress_click = true;
        }
        m_sink.mouse_down(button, m_screen.to_image({ press.x, press.y }));
    }

    void on_button_up(const SDL_MouseButtonEvent& release)
    {
        Button const button = button_of(release);
        if (button == Button::Left) {
            if (!m_suppress_click)
                m_sink.click();
            m_suppress_click = false;
        }
        m_sink.mouse_up(button, m_screen.to_image({ release.x, release.y }));
    }

    void on_wheel(const SDL_MouseWheelEvent& wheel)
    {
        int const steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        if (steps != 0)
            m_sink.mouse_wheel(steps);
    }

    static KeyMods key_mods(Uint16 mod)
    {
        KeyMods mods = KeyMods::None;
        if ((mod & KMOD_SHIFT) != 0)
            mods = mods | KeyMods::Shift;
        if ((mod & KMOD_CTRL) != 0)
            mods = mods | KeyMods::Ctrl;
        if ((mod & KMOD_ALT) != 0)
            mods = mods | KeyMods::Alt;
        return mods;
    }

    void on_key_down(const SDL_KeyboardEvent& key)
    {
        if (is_window_mode_key(key)) {
            if (!key.repeat) {
                m_screen.toggle_window_mode();
                m_front_damage.add_all();
            }
            return;
        }
        KeyCode code = key_code(key.keysym.sym);
        if (key.keysym.sym == SDLK_f && (key.keysym.mod & KMOD_CTRL) != 0)
            code = KeyCode::Find;
        m_sink.key_down(code, key_mods(key.keysym.mod));
        if (auto const character = control_character(code))
            m_sink.key_press(*character);
    }

    void on_text_input(const SDL_TextInputEvent& text)
    {
        for (char c : utf8_to_cp1251(text.text))
            m_sink.key_press(static_cast<std::uint8_t>(c));
    }

    void run_due_timers()
    {
        double const now = m_clock.now_ms();
        if (m_sink.loading_timer_enabled() && now >= m_loading_due) {
            m_sink.loading_timer();
            m_first_frame_after_loading = true;
        }
        if (m_sink.frame_timer_enabled() && now + TimerSlackMs >= m_frame_due) {
            m_sink.frame_timer();
            m_frame_due = now + FrameTimerMs;
        }
        if (m_focused && now + TimerSlackMs >= m_idle_due) {
            m_sink.idle_timer();
            m_idle_due = now + IdleTimerMs;
        }
    }

    // At most once per display refresh, and only when something changed.
    void present_when_due()
    {
        double const now = m_clock.now_ms();
        if (m_front_damage.is_empty() || now + TimerSlackMs < m_pacing.due_ms())
            return;
        m_screen.present_and_clear(m_front, m_front_damage);
        // A present a wake-up late keeps the display's cadence.
        m_pacing.presented(now, IdleTimerMs);
        if (m_first_frame_after_loading && m_sink.frame_timer_enabled()) {
            log_debug(LogChannel::Startup, "first frame after loading shown");
            m_first_frame_after_loading = false;
            m_sink.first_frame_shown();
        }
    }

    SdlScreen& m_screen;
    EventSink& m_sink;
    const Bitmap& m_front;
    DirtyRects& m_front_damage;
    Clock const m_clock;
    PresentPacing m_pacing;
    double const m_loading_due;
    double m_frame_due { 0 };
    double m_idle_due { 0 };
    bool m_focused { true };
    bool m_suppress_click { false };
    bool m_first_frame_after_loading { false };
};

}

void run_event_loop(SdlScreen& screen, EventSink& sink, const Bitmap& front, DirtyRects& front_damage)
{
    EventLoop(screen, sink, front, front_damage).run();
}

void show_until_dismissed(SdlScreen& screen, const Bitmap& picture)
{
    DirtyRects damage;
    damage.add_all();
    screen.refresh_layout();
    screen.present_and_clear(picture, damage);
    SDL_ShowCursor(SDL_ENABLE);
    // What was typed or clicked before the message showed does not close it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    bool pressed = false;
    SDL_Event event;
    while (true) {
        // A signal does not end SDL's wait for the display; it is noticed at
        // the next wake-up.
        if (SDL_WaitEventTimeout(&event, SignalCheckMs) == 0)
            continue;
        switch (event.type) {
        case SDL_QUIT:
            return;
        case SDL_KEYDOWN:
            if (!is_modifier_key(event.key.keysym.sym))
                return;
            break;
        case SDL_MOUSEBUTTONDOWN:
            pressed = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (pressed)
                return;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                screen.refresh_layout();
                damage.add_all();
                screen.present_and_clear(picture, damage);
            }
            break;
        default:
            break;
        }
    }
}

}
