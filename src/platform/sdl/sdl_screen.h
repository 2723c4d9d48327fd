#pragma once

#include "platform/dirty_rects.h"
#include "platform/geometry.h"
#include "platform/pointer.h"
#include "platform/window.h"

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class Bitmap;
}

namespace platform::sdl {

// The full-screen window that shows the 800×600 front surface: through the
// native window surface when the desktop is 800×600, scaled with its aspect
// kept through a renderer otherwise. It is also the system pointer.
class SdlScreen final : public Pointer, public Window {
public:
    static std::unique_ptr<SdlScreen> create();
    ~SdlScreen() override;

    // Shows what changed of `front`.
    void present(const Bitmap& front, const DirtyRects& damage);

    // Window coordinates to back-buffer pixels.
    Point to_image(int window_x, int window_y) const;
    Point to_window(Point image) const;
    void refresh_layout();

    bool close_requested() const { return m_closing; }

    // Pointer
    Point position() const override;
    void set_position(Point) override;
    void hide() override;

    // Window
    void close() override { m_closing = true; }
    void show_error(std::string_view message) override;

private:
    SdlScreen() = default;

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    bool m_closing { false };
    bool m_needs_full_present { true };
    // Where the 800×600 image lies in the window.
    double m_scale { 1.0 };
    int m_offset_x { 0 };
    int m_offset_y { 0 };
};

}
