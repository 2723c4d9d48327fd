#pragma once

// Shared drawing helpers of the screen art: a cairo canvas that turns into a
// platform::Bitmap, cropping and stacking of cells, the palette, text and
// the common button shapes.

#include "content/looks.h"
#include "content/screen_layout.h"
#include "platform/geometry.h"
#include "platform/gfx/bitmap.h"
#include "platform/handle.h"

#include <cairo.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen::art {

// ---- Colours -------------------------------------------------------------

struct Rgb {
    double r { 0 };
    double g { 0 };
    double b { 0 };
};

constexpr Rgb rgb8(int red, int green, int blue)
{
    return { red / 255.0, green / 255.0, blue / 255.0 };
}

// A colour as the program's tables write it ($00BBGGRR).
constexpr Rgb rgb_of(platform::TColor color)
{
    return rgb8(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
        static_cast<int>((color >> 16) & 0xFF));
}

Rgb mix(Rgb from, Rgb to, double t);

// 0 below edge0, 1 above edge1, a smooth S-curve between: for fades and eased movements.
double smoothstep(double edge0, double edge1, double x);
platform::Pixel pixel_of(Rgb color);
void set_color(cairo_t* cr, Rgb color, double alpha = 1.0);

// The warm palette every screen draws from; the page is the program's own colour.
namespace palette {
constexpr Rgb page = rgb_of(content::PageColor);
constexpr Rgb night = rgb8(34, 20, 14);
constexpr Rgb umber = rgb8(58, 34, 22);
constexpr Rgb chestnut = rgb8(98, 56, 32);
constexpr Rgb copper = rgb8(150, 86, 42);
constexpr Rgb gold = rgb8(222, 178, 92);
constexpr Rgb gold_light = rgb8(252, 228, 160);
constexpr Rgb gold_dark = rgb8(140, 96, 40);
constexpr Rgb amber = rgb8(255, 190, 80);
constexpr Rgb ember = rgb8(178, 62, 36);
constexpr Rgb ink = rgb8(70, 38, 18);
constexpr Rgb parchment = rgb8(243, 229, 145);
constexpr Rgb parchment_shade = rgb8(214, 188, 112);
constexpr Rgb status_band = rgb8(28, 16, 10);
constexpr Rgb backdrop = rgb8(56, 38, 27);
constexpr Rgb white = rgb8(255, 255, 255);
constexpr Rgb black = rgb8(0, 0, 0);
}

// ---- Canvas and cells ----------------------------------------------------

using SurfaceHandle = platform::Handle<cairo_surface_t, cairo_surface_destroy>;
using ContextHandle = platform::Handle<cairo_t, cairo_destroy>;
// A gradient, made for one fill and released when the drawing is done.
using PatternHandle = platform::Handle<cairo_pattern_t, cairo_pattern_destroy>;

// A cairo RGB24 image surface and its context, read back as a Bitmap.
class Canvas {
public:
    Canvas(int width, int height);

    cairo_t* cr() const { return m_context.get(); }
    cairo_surface_t* surface() const { return m_surface.get(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    platform::Bitmap to_bitmap() const;

private:
    int m_width { 0 };
    int m_height { 0 };
    SurfaceHandle m_surface;
    ContextHandle m_context;
};

// Something drawn in screen coordinates.
using Scene = std::function<void(cairo_t*)>;

// A screen-sized picture drawn once and laid under many renders of a screen
// (its backdrop, title and ornaments), so that only the controls are drawn
// again for every cell.
class Layer {
public:
    explicit Layer(const Scene& scene, int width = content::ScreenWidth, int height = content::ScreenHeight);

    void paint(cairo_t* cr) const;

private:
    Canvas m_canvas;
};

// Draws with `draw()` at the given opacity (nothing at 0; straight onto
// the target at 1).
template <typename Draw> void with_alpha(cairo_t* cr, double alpha, Draw draw)
{
    if (alpha <= 0.0)
        return;
    if (alpha >= 1.0) {
        draw();
        return;
    }
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Draws `scene` and keeps only `area` of it, pixel for pixel as the whole
// scene shows it there.
platform::Bitmap render(platform::Rect area, const Scene& scene);

// As render, but `area` is squeezed into `width` columns: for a picture that
// the program stretches back to the width of `area` when it draws it.
platform::Bitmap render_squeezed(platform::Rect area, int width, const Scene& scene);

// Cells of equal size joined top to bottom, or left to right.
platform::Bitmap stack_down(std::span<const platform::Bitmap> cells);
platform::Bitmap stack_across(std::span<const platform::Bitmap> cells);

// Copies the whole of `src` onto `dst` with its top-left corner at x, y.
void paste(platform::Bitmap& dst, int x, int y, const platform::Bitmap& src);

// The part `area` of `src` as a bitmap of its own.
platform::Bitmap crop(const platform::Bitmap& src, platform::Rect area);

// Writes a 24-bit Windows bitmap; throws platform::Error when it cannot.
void save_bmp(const platform::Bitmap& bitmap, const std::string& path);

// ---- Paths ---------------------------------------------------------------

struct Pt {
    double x { 0 };
    double y { 0 };
};

struct Box {
    double x { 0 };
    double y { 0 };
    double w { 0 };
    double h { 0 };

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Box inset(double by) const { return { x + by, y + by, w - 2 * by, h - 2 * by }; }
    Box moved(double dx, double dy) const { return { x + dx, y + dy, w, h }; }
};

// A box from exclusive screen bounds (left, top, right, bottom).
constexpr Box box_of(double left, double top, double right, double bottom)
{
    return { left, top, right - left, bottom - top };
}

constexpr Box box_of(platform::Rect rect)
{
    return box_of(rect.left, rect.top, rect.right, rect.bottom);
}

void rounded_rect(cairo_t* cr, Box box, double radius);
void polygon(cairo_t* cr, std::initializer_list<Pt> points);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A smooth curve through every point (Catmull-Rom), open or closed.
void smooth_path(cairo_t* cr, std::span<const Pt> points, bool closed);

// A limb: a band from a (width wa) to b (width wb) with round ends.
void capsule(cairo_t* cr, Pt a, double wa, Pt b, double wb);

// A vertical linear gradient across `box` as the source.
void set_vertical_gradient(cairo_t* cr, Box box, Rgb top, Rgb bottom);

// A soft glow around a shape: the current path is stroked several times,
// widening and fading. The path is kept.
void glow_path(cairo_t* cr, Rgb color, double radius, double strength);

// ---- Text ----------------------------------------------------------------

enum class Face {
    Sans,
    SansBold,
    Serif,
    SerifBold,
    SerifBoldItalic,
};

void select_face(cairo_t* cr, Face face, double size);
double text_width(cairo_t* cr, std::string_view utf8, Face face, double size);

// The largest size up to `size` (in half-pixel steps, not below 7) at which
// the text fits `max_width`.
double fit_size(cairo_t* cr, std::string_view utf8, Face face, double size, double max_width);

// The words of `utf8` broken into lines no wider than `max_width`; a word
// wider than that gets a line of its own.
std::vector<std::string> wrap_text(
    cairo_t* cr, std::string_view utf8, Face face, double size, double max_width);

// Text with its left end at x and its baseline at y.
void text_at(
    cairo_t* cr, std::string_view utf8, double x, double baseline, Face face, double size, Rgb color);

// Text centred on cx, with the middle of its capital letters on cy.
void text_centered(
    cairo_t* cr, std::string_view utf8, double cx, double cy, Face face, double size, Rgb color);

// Centred text with a one-pixel shadow below right (raised) or a light edge
// below (engraved).
void text_raised(
    cairo_t* cr, std::string_view utf8, double cx, double cy, Face face, double size, Rgb color, Rgb shadow);

// ---- Controls --------------------------------------------------------------

// The three looks of a button, as the program keeps them: the background
// shows Idle, the program draws Lit under the cursor and Pressed while it is
// held or clicked.
using content::all_looks;
using content::Look;
using content::look_of;

enum class Tone {
    Gold, // the ordinary buttons
    Ember, // buttons that leave: exit, emergency help
};

// A rounded plaque with a caption: the button of every screen.
void draw_plaque(cairo_t* cr, Box box, Look look, Tone tone, std::string_view caption, double font_size);

// A filled triangle button (list and page arrows, the atlas back arrow).
void draw_arrow(cairo_t* cr, Pt a, Pt b, Pt c, Look look);

// A lotus of `petals` petals fanned upwards from (cx, cy), `size` tall;
// filled with `fill` opacity and outlined with `line` opacity (0: none).
void draw_lotus(
    cairo_t* cr, double cx, double cy, double size, int petals, Rgb color, double fill, double line);

// A thin ornamental rule: a line with a small diamond in its middle.
void draw_rule(cairo_t* cr, double x1, double x2, double y, Rgb color);

// The dark warm backdrop of the menu and chapter screens.
void draw_screen_backdrop(cairo_t* cr, double width, double height);

// A dark band with a thin gold frame outside `band`, for white status text.
void draw_status_band(cairo_t* cr, Box band);

}
