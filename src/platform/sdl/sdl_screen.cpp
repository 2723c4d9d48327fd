#include "platform/sdl/sdl_screen.h"

#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace platform::sdl {

namespace {
constexpr int ImageWidth = 800;
constexpr int ImageHeight = 600;
}

std::unique_ptr<SdlScreen> SdlScreen::create()
{
    // Plain shared-memory images through the window surface cost a fraction
    // of what a software-GL renderer costs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error(std::string("The display cannot be opened: ") + SDL_GetError());
    std::unique_ptr<SdlScreen> screen(new SdlScreen());
    screen->m_window = SDL_CreateWindow("Вельмора", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ImageWidth,
        ImageHeight, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (!screen->m_window)
        throw Error(std::string("The window cannot be created: ") + SDL_GetError());
    screen->refresh_layout();
    return screen;
}

SdlScreen::~SdlScreen()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlScreen::refresh_layout()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    bool const native = width == ImageWidth && height == ImageHeight;
    if (!native && !m_renderer) {
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (m_renderer) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ImageWidth,
                ImageHeight);
        }
        if (!m_renderer || !m_texture)
            log_warning(std::string("no renderer for scaling: ") + SDL_GetError());
    }
    if (width > 0 && height > 0) {
        m_scale = std::min(static_cast<double>(width) / ImageWidth, static_cast<double>(height) / ImageHeight);
        m_offset_x = static_cast<int>((width - ImageWidth * m_scale) / 2);
        m_offset_y = static_cast<int>((height - ImageHeight * m_scale) / 2);
    }
    if (native && !m_renderer) {
        m_scale = 1.0;
        m_offset_x = 0;
        m_offset_y = 0;
    }
    m_needs_full_present = true;
}

void SdlScreen::present(const Bitmap& front, const DirtyRects& damage)
{
    if (damage.is_empty() && !m_needs_full_present)
        return;
    auto* pixels = const_cast<Pixel*>(front.pixels().data());
    bool const full = m_needs_full_present || damage.is_full();
    m_needs_full_present = false;

    if (m_renderer && m_texture) {
        if (full) {
            SDL_UpdateTexture(m_texture, nullptr, pixels, front.width() * 4);
        } else {
            for (std::size_t i = 0; i < damage.size(); ++i) {
                Rect const r = damage[i];
                SDL_Rect const area { r.left, r.top, r.width(), r.height() };
                SDL_UpdateTexture(m_texture, &area, pixels + r.top * front.width() + r.left, front.width() * 4);
            }
        }
        SDL_Rect const target { m_offset_x, m_offset_y, static_cast<int>(std::lround(ImageWidth * m_scale)),
            static_cast<int>(std::lround(ImageHeight * m_scale)) };
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        SDL_RenderPresent(m_renderer);
        return;
    }

    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface)
        return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels, front.width(), front.height(), 32,
        front.width() * 4, SDL_PIXELFORMAT_RGB888);
    if (!source)
        return;
    std::array<SDL_Rect, DirtyRects::capacity> rects {};
    int count = 0;
    if (full) {
        rects[count++] = { 0, 0, front.width(), front.height() };
    } else {
        for (std::size_t i = 0; i < damage.size(); ++i) {
            Rect const r = damage[i];
            rects[count++] = { r.left, r.top, r.width(), r.height() };
        }
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect area = rects[i];
        SDL_BlitSurface(source, &rects[i], surface, &area);
    }
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), count);
}

Point SdlScreen::to_image(int window_x, int window_y) const
{
    int const x = static_cast<int>(std::floor((window_x - m_offset_x) / m_scale));
    int const y = static_cast<int>(std::floor((window_y - m_offset_y) / m_scale));
    return { std::clamp(x, 0, ImageWidth - 1), std::clamp(y, 0, ImageHeight - 1) };
}

Point SdlScreen::to_window(Point image) const
{
    return { static_cast<int>(std::lround(image.x * m_scale + m_offset_x)),
        static_cast<int>(std::lround(image.y * m_scale + m_offset_y)) };
}

Point SdlScreen::position() const
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return to_image(x, y);
}

void SdlScreen::set_position(Point point)
{
    Point const at = to_window(point);
    SDL_WarpMouseInWindow(m_window, at.x, at.y);
}

void SdlScreen::hide() { SDL_ShowCursor(SDL_DISABLE); }

void SdlScreen::show_error(std::string_view message)
{
    std::string const text(message);
    log_error(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Вельмора", text.c_str(), m_window);
}

}
