#pragma once

#include "platform/geometry.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/gfx/image_scaler.h"
#include "platform/handle.h"
#include "platform/services/pointer.h"
#include "platform/services/screen.h"
#include "platform/services/window.h"

#include <chrono>
#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Surface;

namespace platform {
class Bitmap;
}

namespace platform::sdl {

enum class WindowMode {
    FullScreen,
    Window,
};

// The program's window and the system pointer. The 800×600 front surface is
// shown through the window's own surface (plain shared-memory images, no
// OpenGL, no renderer): at 800×600 the changed rectangles are copied, on any
// other size they are scaled in software with the aspect kept and black bars.
class SdlScreen final : public Pointer, public Window, public Screen {
public:
    // Full screen covers the whole desktop, with or without a window manager;
    // a window opens at the largest whole multiple of 800×600 that fits the
    // desktop's usable area. VELMORA_SCALING=whole shows the largest whole
    // multiple of the picture instead of filling the screen.
    static std::unique_ptr<SdlScreen> create(WindowMode mode = WindowMode::FullScreen);
    ~SdlScreen() override;

    // Shows what changed of `front`.
    void present(const Bitmap& front, const DirtyRects& damage) override;

    // Window coordinates to back-buffer pixels and back.
    Point to_image(Point window) const { return m_scaler.to_image(window); }
    Point to_window(Point image) const { return m_scaler.to_window(image); }
    // Lays the picture out for the window's present size; the next present
    // shows everything, bars included.
    void refresh_layout();
    // Full screen to window and back (Alt+Enter).
    void toggle_window_mode();
    // In full screen, brings the window to the desktop's present size and place.
    void fit_to_desktop();
    WindowMode window_mode() const { return m_mode; }

    // The refresh rate of the display the window is on, in Hz; 0 when the
    // display does not tell.
    int refresh_rate() const;

    bool close_requested() const { return m_closing; }
    // Since the window's making began (the display's opening included).
    double milliseconds_since_creation() const;

    // Pointer
    Point position() const override;
    void set_position(Point) override;
    void hide() override;

    // Window
    void close() override { m_closing = true; }
    void show_error(std::string_view message) override;

private:
    // SDL's own release functions, called beside the rest of SDL.
    static void destroy_window(SDL_Window*);
    static void free_surface(SDL_Surface*);

    SdlScreen() = default;
    void enter_mode(WindowMode);

    Handle<SDL_Window, destroy_window> m_window;
    WindowMode m_mode { WindowMode::FullScreen };
    bool m_window_manager { false };
    std::chrono::steady_clock::time_point m_created_at; // when making the window began
    ImageScaler m_scaler;
    ScaleFilter m_filter { ScaleFilter::Sharp };
    // Where the picture is scaled when the window surface is not 32-bit XRGB.
    Handle<SDL_Surface, free_surface> m_staging;
    bool m_closing { false };
    bool m_needs_full_present { true };

    // The position the program last put the pointer at, kept only until the
    // event queue reports the pointer there, or the display says it is
    // somewhere else: a real position reported after the move always wins.
    struct PointerMove {
        bool pending { false };
        Point image;
        Point window;
    };
    Point display_pointer() const;
    mutable PointerMove m_pointer_move;
};

}
