#include "platform/sdl/sdl_screen.h"

#include "platform/error.h"
#include "platform/gfx/bitmap.h"
#include "platform/log.h"
#include "platform/sdl/sdl_include.h"
#include "platform/sdl/window_manager.h"

#include "window_icon.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform::sdl {

namespace {

constexpr int ImageWidth = 800;
constexpr int ImageHeight = 600;
constexpr const char* Title = "Вельмора";

// Whether SDL_VIDEODRIVER (a comma-separated list) names the driver.
bool driver_requested(std::string_view driver)
{
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    std::string_view list = requested ? requested : "";
    while (!list.empty()) {
        std::size_t const comma = list.find(',');
        if (list.substr(0, comma) == driver)
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// SDL falls back to drivers that show nothing when no display answers; a
// program that nobody can see must not go on running.
void refuse_invisible_driver()
{
    const char* current = SDL_GetCurrentVideoDriver();
    std::string const driver = current ? current : "";
    if ((driver == "offscreen" || driver == "dummy") && !driver_requested(driver)) {
        const char* display = std::getenv("DISPLAY");
        std::string const why = display && *display
            ? "дисплей " + std::string(display) + " не отвечает"
            : std::string("переменная DISPLAY не задана");
        throw Error("Нет дисплея, на котором можно показать программу (" + why
            + "): остался только невидимый видеодрайвер SDL «" + driver
            + "». Запустите программу на рабочем столе или задайте SDL_VIDEODRIVER=" + driver
            + ", чтобы запустить её без дисплея.");
    }
}

SDL_Rect desktop_bounds(SDL_Window* window)
{
    int const display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_Rect bounds { 0, 0, ImageWidth, ImageHeight };
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        bounds = { 0, 0, ImageWidth, ImageHeight };
    return bounds;
}

// The window of window mode: the largest whole multiple of 800×600 that fits
// the desktop's usable area, at least 800×600.
SDL_Rect window_bounds(SDL_Window* window)
{
    int const display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        usable = desktop_bounds(window);
    int const multiple = std::max(1, std::min(usable.w / ImageWidth, usable.h / ImageHeight));
    int const width = ImageWidth * multiple;
    int const height = ImageHeight * multiple;
    return { usable.x + std::max(0, (usable.w - width) / 2), usable.y + std::max(0, (usable.h - height) / 2),
        width, height };
}

ScaleFilter filter_from_environment()
{
    const char* chosen = std::getenv("VELMORA_SCALING");
    if (chosen && std::string_view(chosen) == "whole")
        return ScaleFilter::WholeMultiple;
    if (chosen && std::string_view(chosen) != "sharp" && *chosen)
        log_warning(
            std::string("VELMORA_SCALING=") + chosen + ": ни «sharp», ни «whole»; используется sharp");
    return ScaleFilter::Sharp;
}

SDL_Rect to_sdl(Rect r)
{
    return { r.left, r.top, r.width(), r.height() };
}

// The program's emblem as the window's own icon, which window managers show in
// the title bar, the task list and the window switcher.
void set_window_icon(SDL_Window* window)
{
    // SDL copies the pixels; the surface only borrows them for the call.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> const icon(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(window_icon_pixels), window_icon_size,
            window_icon_size, 32, window_icon_size * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (icon)
        SDL_SetWindowIcon(window, icon.get());
}

}

void SdlScreen::destroy_window(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

void SdlScreen::free_surface(SDL_Surface* surface)
{
    SDL_FreeSurface(surface);
}

std::unique_ptr<SdlScreen> SdlScreen::create(WindowMode mode)
{
    // The window's making starts with the connection to the display.
    auto const making_begun = std::chrono::steady_clock::now();
    // Plain shared-memory images through the window surface cost a fraction
    // of what a software-GL renderer costs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error(std::string("Не удаётся открыть дисплей: ") + SDL_GetError());
    std::unique_ptr<SdlScreen> screen(new SdlScreen());
    refuse_invisible_driver();
    screen->m_filter = filter_from_environment();
    screen->m_mode = mode;

    // Full screen is a borderless window at the desktop's size and origin,
    // which covers the screen by itself, and asks a window manager, where
    // there is one, for full screen.
    SDL_Rect const bounds = mode == WindowMode::FullScreen ? desktop_bounds(nullptr) : window_bounds(nullptr);
    Uint32 const flags = mode == WindowMode::FullScreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    screen->m_window.reset(SDL_CreateWindow(Title, bounds.x, bounds.y, bounds.w, bounds.h, flags));
    if (!screen->m_window)
        throw Error(std::string("Не удаётся создать окно: ") + SDL_GetError());
    screen->m_created_at = making_begun;
    set_window_icon(screen->m_window.get());
    log_debug(LogChannel::Startup, "window made");
    screen->m_window_manager = window_manager_running(screen->m_window.get());
    if (mode == WindowMode::FullScreen && screen->m_window_manager)
        SDL_SetWindowFullscreen(screen->m_window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    screen->refresh_layout();
    return screen;
}

SdlScreen::~SdlScreen()
{
    // Both before SDL's video goes.
    m_staging.reset();
    m_window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlScreen::enter_mode(WindowMode mode)
{
    m_mode = mode;
    if (mode == WindowMode::Window) {
        SDL_Rect const bounds = window_bounds(m_window.get());
        SDL_SetWindowFullscreen(m_window.get(), 0);
        SDL_SetWindowBordered(m_window.get(), SDL_TRUE);
        SDL_SetWindowResizable(m_window.get(), SDL_TRUE);
        SDL_SetWindowSize(m_window.get(), bounds.w, bounds.h);
        SDL_SetWindowPosition(m_window.get(), bounds.x, bounds.y);
    } else {
        SDL_Rect const bounds = desktop_bounds(m_window.get());
        SDL_SetWindowResizable(m_window.get(), SDL_FALSE);
        SDL_SetWindowBordered(m_window.get(), SDL_FALSE);
        SDL_SetWindowPosition(m_window.get(), bounds.x, bounds.y);
        SDL_SetWindowSize(m_window.get(), bounds.w, bounds.h);
        if (m_window_manager)
            SDL_SetWindowFullscreen(m_window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SdlScreen::toggle_window_mode()
{
    enter_mode(m_mode == WindowMode::FullScreen ? WindowMode::Window : WindowMode::FullScreen);
    refresh_layout();
}

void SdlScreen::fit_to_desktop()
{
    if (m_mode != WindowMode::FullScreen)
        return;
    SDL_Rect const bounds = desktop_bounds(m_window.get());
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(m_window.get(), &x, &y);
    SDL_GetWindowSize(m_window.get(), &width, &height);
    if (x != bounds.x || y != bounds.y || width != bounds.w || height != bounds.h)
        enter_mode(WindowMode::FullScreen);
    refresh_layout();
}

void SdlScreen::refresh_layout()
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    int width = ImageWidth;
    int height = ImageHeight;
    if (surface) {
        width = surface->w;
        height = surface->h;
    } else {
        SDL_GetWindowSize(m_window.get(), &width, &height);
    }
    m_scaler.set_window_size(width, height, m_filter);
    bool const direct = surface && surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (direct || !surface) {
        m_staging.reset();
    } else if (!m_staging || m_staging->w != width || m_staging->h != height) {
        m_staging.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
        if (!m_staging)
            log_warning(std::string("нет промежуточной поверхности для окна: ") + SDL_GetError());
    }
    m_needs_full_present = true;
}

void SdlScreen::present(const Bitmap& front, const DirtyRects& damage)
{
    if (damage.is_empty() && !m_needs_full_present)
        return;
    // The window's present size: while the event loop waits for a step of
    // loading (the title clip, the splash), only this tells SDL that the
    // window was resized, and the area it grew by is painted at once instead
    // of staying blank. The events stay queued for the loop.
    SDL_PumpEvents();
    SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    if (!surface)
        return;
    if (surface->w != m_scaler.window_width() || surface->h != m_scaler.window_height()
        || (surface->format->format != SDL_PIXELFORMAT_RGB888 && !m_staging))
        refresh_layout();
    SDL_Surface* target = m_staging ? m_staging.get() : surface;
    if (target->format->format != SDL_PIXELFORMAT_RGB888)
        return;
    bool const full = m_needs_full_present || damage.is_full();
    m_needs_full_present = false;

    std::array<SDL_Rect, DirtyRects::capacity> rects {};
    int count = 0;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return;
    auto* pixels = static_cast<Pixel*>(target->pixels);
    std::size_t const pitch = static_cast<std::size_t>(target->pitch) / sizeof(Pixel);
    if (full) {
        m_scaler.scale(front, front.rect(), pixels, pitch);
        rects[count++] = { 0, 0, target->w, target->h };
    } else {
        for (std::size_t i = 0; i < damage.size(); ++i) {
            m_scaler.scale(front, damage[i], pixels, pitch);
            rects[count++] = to_sdl(m_scaler.window_area(damage[i]));
        }
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    if (full) {
        for (Rect const& bar : m_scaler.bars()) {
            SDL_Rect const area = to_sdl(bar);
            if (!bar.is_empty())
                SDL_FillRect(target, &area, 0);
        }
    }
    if (target != surface) {
        for (int i = 0; i < count; ++i) {
            SDL_Rect from = rects[i];
            SDL_Rect to = rects[i];
            SDL_BlitSurface(target, &from, surface, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(m_window.get(), rects.data(), count);
}

Point SdlScreen::position() const
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return position_reported({ x, y });
}

Point SdlScreen::position_reported(Point window) const
{
    auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };
    if (m_pointer_move.pending) {
        if (same(window, m_pointer_move.window)) {
            // The events have caught up with the move.
            m_pointer_move.pending = false;
        } else {
            // The events still tell of a position from before the move, or of
            // one after it: the display knows which.
            Point const now = display_pointer();
            if (same(now, m_pointer_move.window))
                return m_pointer_move.image;
            m_pointer_move.pending = false;
            window = now;
        }
    }
    return m_scaler.to_image(window);
}

// Where the display has the pointer now, in window pixels: a round trip to the
// display, asked only while a move of the program's own is unconfirmed.
Point SdlScreen::display_pointer() const
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(m_window.get(), &left, &top);
    return { x - left, y - top };
}

void SdlScreen::set_position(Point point)
{
    Point const at = m_scaler.to_window(point);
    m_pointer_move = { true, point, at };
    SDL_WarpMouseInWindow(m_window.get(), at.x, at.y);
}

int SdlScreen::refresh_rate() const
{
    int const display = SDL_GetWindowDisplayIndex(m_window.get());
    SDL_DisplayMode mode {};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate;
}

double SdlScreen::milliseconds_since_creation() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_created_at).count();
}

void SdlScreen::hide()
{
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlScreen::show_error(std::string_view message)
{
    std::string const text(message);
    // Asked to quit before the box could come up: it would only keep the
    // program on the screen for nothing.
    if (SDL_QuitRequested())
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title, text.c_str(), m_window.get());
}

}
