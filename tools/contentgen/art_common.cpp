#include "art_common.h"

#include "typeset.h"

#include "platform/error.h"
#include "platform/gfx/bmp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace contentgen::art {

Rgb mix(Rgb from, Rgb to, double t)
{
    return { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t };
}

double smoothstep(double edge0, double edge1, double x)
{
    double const t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

platform::Pixel pixel_of(Rgb color)
{
    auto channel = [](double value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return platform::rgb(channel(color.r), channel(color.g), channel(color.b));
}

void set_color(cairo_t* cr, Rgb color, double alpha)
{
    if (alpha >= 1.0)
        cairo_set_source_rgb(cr, color.r, color.g, color.b);
    else
        cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

// ---- Canvas and cells ------------------------------------------------------

Canvas::Canvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
{
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
        throw platform::Error("Cannot create a drawing surface of " + std::to_string(width) + "x"
            + std::to_string(height) + ": " + cairo_status_to_string(cairo_surface_status(m_surface.get())));
    m_context.reset(cairo_create(m_surface.get()));
    // Every picture starts black, as a fresh bitmap does.
    cairo_set_source_rgb(cr(), 0, 0, 0);
    cairo_paint(cr());
}

platform::Bitmap Canvas::to_bitmap() const
{
    cairo_surface_flush(m_surface.get());
    platform::Bitmap bitmap(m_width, m_height);
    auto const* data = cairo_image_surface_get_data(m_surface.get());
    int const stride = cairo_image_surface_get_stride(m_surface.get());
    for (int y = 0; y < m_height; ++y) {
        auto const* row
            = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        platform::Pixel* out = bitmap.scanline(y);
        for (int x = 0; x < m_width; ++x)
            out[x] = row[x] & 0x00FFFFFFu;
    }
    return bitmap;
}

Layer::Layer(const Scene& scene, int width, int height)
    : m_canvas(width, height)
{
    scene(m_canvas.cr());
    cairo_surface_flush(m_canvas.surface());
}

void Layer::paint(cairo_t* cr) const
{
    cairo_save(cr);
    cairo_set_source_surface(cr, m_canvas.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

platform::Bitmap render(platform::Rect area, const Scene& scene)
{
    // Drawn whole on a screen-sized surface, then cut: the cell then holds
    // exactly the pixels the whole scene has there. (A shifted or clipped
    // path, or one drawn on a surface of another size, can round its edges
    // differently.)
    Canvas canvas(std::max(area.right, content::ScreenWidth), std::max(area.bottom, content::ScreenHeight));
    scene(canvas.cr());
    return crop(canvas.to_bitmap(), area);
}

platform::Bitmap render_squeezed(platform::Rect area, int width, const Scene& scene)
{
    Canvas canvas(width, area.height());
    cairo_scale(canvas.cr(), static_cast<double>(width) / area.width(), 1.0);
    cairo_translate(canvas.cr(), -area.left, -area.top);
    scene(canvas.cr());
    return canvas.to_bitmap();
}

platform::Bitmap stack_down(std::span<const platform::Bitmap> cells)
{
    int const width = cells.front().width();
    int const height = cells.front().height();
    platform::Bitmap strip(width, height * static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i)
        paste(strip, 0, height * static_cast<int>(i), cells[i]);
    return strip;
}

platform::Bitmap stack_across(std::span<const platform::Bitmap> cells)
{
    int const width = cells.front().width();
    int const height = cells.front().height();
    platform::Bitmap strip(width * static_cast<int>(cells.size()), height);
    for (std::size_t i = 0; i < cells.size(); ++i)
        paste(strip, width * static_cast<int>(i), 0, cells[i]);
    return strip;
}

void paste(platform::Bitmap& dst, int x, int y, const platform::Bitmap& src)
{
    for (int row = 0; row < src.height(); ++row) {
        int const dy = y + row;
        if (dy < 0 || dy >= dst.height())
            continue;
        int const first = std::max(0, -x);
        int const last = std::min(src.width(), dst.width() - x);
        if (first >= last)
            continue;
        std::memcpy(dst.scanline(dy) + x + first, src.scanline(row) + first,
            static_cast<std::size_t>(last - first) * sizeof(platform::Pixel));
    }
}

platform::Bitmap crop(const platform::Bitmap& src, platform::Rect area)
{
    platform::Bitmap part(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            part.scanline(y)[x] = src.pixel(area.left + x, area.top + y);
    return part;
}

void save_bmp(const platform::Bitmap& bitmap, const std::string& path)
{
    std::vector<std::uint8_t> const bytes = platform::encode_bmp(bitmap);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw platform::Error("Cannot create the picture " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw platform::Error("Cannot write the picture " + path);
}

// ---- Paths -------------------------------------------------------------------

void rounded_rect(cairo_t* cr, Box box, double radius)
{
    double const r = std::min({ radius, box.w / 2, box.h / 2 });
    double const pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, box.right() - r, box.y + r, r, -pi / 2, 0);
    cairo_arc(cr, box.right() - r, box.bottom() - r, r, 0, pi / 2);
    cairo_arc(cr, box.x + r, box.bottom() - r, r, pi / 2, pi);
    cairo_arc(cr, box.x + r, box.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<Pt> points)
{
    bool first = true;
    for (Pt const& p : points) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void smooth_path(cairo_t* cr, std::span<const Pt> points, bool closed)
{
    int const n = static_cast<int>(points.size());
    if (n < 2)
        return;
    // The neighbours of the ends: the ring wraps round, an open line repeats
    // its end points.
    auto at = [&](int i) -> Pt {
        int const index = closed ? (i % n + n) % n : std::clamp(i, 0, n - 1);
        return points[static_cast<std::size_t>(index)];
    };
    cairo_move_to(cr, points[0].x, points[0].y);
    int const segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Pt const p0 = at(i - 1);
        Pt const p1 = at(i);
        Pt const p2 = at(i + 1);
        Pt const p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
            p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed)
        cairo_close_path(cr);
}

void capsule(cairo_t* cr, Pt a, double wa, Pt b, double wb)
{
    double const dx = b.x - a.x;
    double const dy = b.y - a.y;
    double const length = std::hypot(dx, dy);
    if (length <= 0)
        return;
    double const nx = -dy / length;
    double const ny = dx / length;
    // Wound the way cairo_arc winds (clockwise on the screen), so that the
    // band and its round ends add up under the winding fill rule.
    polygon(cr,
        { { a.x - nx * wa / 2, a.y - ny * wa / 2 }, { b.x - nx * wb / 2, b.y - ny * wb / 2 },
            { b.x + nx * wb / 2, b.y + ny * wb / 2 }, { a.x + nx * wa / 2, a.y + ny * wa / 2 } });
    ellipse(cr, a.x, a.y, wa / 2, wa / 2);
    ellipse(cr, b.x, b.y, wb / 2, wb / 2);
}

void set_vertical_gradient(cairo_t* cr, Box box, Rgb top, Rgb bottom)
{
    PatternHandle const pattern(cairo_pattern_create_linear(0, box.y, 0, box.bottom()));
    cairo_pattern_add_color_stop_rgb(pattern.get(), 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern.get(), 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pattern.get());
}

void glow_path(cairo_t* cr, Rgb color, double radius, double strength)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    int const steps = std::max(1, static_cast<int>(std::lround(radius)));
    for (int i = steps; i >= 1; --i) {
        double const t = static_cast<double>(i) / steps;
        set_color(cr, color, strength * (1.0 - t) * 0.6 + 0.04);
        cairo_set_line_width(cr, 2.0 * radius * t);
        cairo_stroke_preserve(cr);
    }
    cairo_restore(cr);
}

// ---- Text --------------------------------------------------------------------

void select_face(cairo_t* cr, Face face, double size)
{
    char const* family = "DejaVu Sans";
    cairo_font_slant_t slant = CAIRO_FONT_SLANT_NORMAL;
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
    switch (face) {
    case Face::Sans:
        break;
    case Face::SansBold:
        weight = CAIRO_FONT_WEIGHT_BOLD;
        break;
    case Face::Serif:
        family = "DejaVu Serif";
        break;
    case Face::SerifBold:
        family = "DejaVu Serif";
        weight = CAIRO_FONT_WEIGHT_BOLD;
        break;
    case Face::SerifBoldItalic:
        family = "DejaVu Serif";
        weight = CAIRO_FONT_WEIGHT_BOLD;
        slant = CAIRO_FONT_SLANT_ITALIC;
        break;
    }
    cairo_select_font_face(cr, family, slant, weight);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, std::string_view utf8, Face face, double size)
{
    select_face(cr, face, size);
    std::string const text(utf8);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

double fit_size(cairo_t* cr, std::string_view utf8, Face face, double size, double max_width)
{
    while (size > 7.0 && text_width(cr, utf8, face, size) > max_width)
        size -= 0.5;
    return size;
}

std::vector<std::string> wrap_text(
    cairo_t* cr, std::string_view utf8, Face face, double size, double max_width)
{
    // Words that a line may not end between are set as one.
    std::vector<std::string> units;
    std::string_view last;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find(' ', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        std::string_view const word = utf8.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        if (!units.empty() && caption_keeps_together(last, word))
            units.back() += " " + std::string(word);
        else
            units.emplace_back(word);
        last = word;
    }
    std::vector<std::string> lines;
    for (auto const& word : units) {
        if (!lines.empty()) {
            std::string joined = lines.back() + " ";
            joined += word;
            if (text_width(cr, joined, face, size) <= max_width) {
                lines.back() = std::move(joined);
                continue;
            }
        }
        lines.emplace_back(word);
    }
    return lines;
}

void text_at(cairo_t* cr, std::string_view utf8, double x, double baseline, Face face, double size, Rgb color)
{
    select_face(cr, face, size);
    std::string const text(utf8);
    set_color(cr, color);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
}

void text_centered(
    cairo_t* cr, std::string_view utf8, double cx, double cy, Face face, double size, Rgb color)
{
    double const width = text_width(cr, utf8, face, size);
    // DejaVu capitals are 0.73 of the size tall.
    text_at(cr, utf8, cx - width / 2, cy + 0.365 * size, face, size, color);
}

void text_raised(
    cairo_t* cr, std::string_view utf8, double cx, double cy, Face face, double size, Rgb color, Rgb shadow)
{
    text_centered(cr, utf8, cx + 1, cy + 1, face, size, shadow);
    text_centered(cr, utf8, cx, cy, face, size, color);
}

// ---- Controls ------------------------------------------------------------------

namespace {

struct PlaqueColors {
    Rgb top;
    Rgb bottom;
    Rgb border;
    Rgb caption;
    Rgb caption_shadow;
    Rgb glow;
};

PlaqueColors plaque_colors(Tone tone, Look look)
{
    if (tone == Tone::Gold) {
        switch (look) {
        case Look::Idle:
            return { palette::gold_light, palette::gold, palette::gold_dark, palette::ink,
                rgb8(255, 240, 200), palette::gold };
        case Look::Lit:
            return { rgb8(255, 248, 214), palette::amber, rgb8(168, 92, 24), rgb8(96, 28, 6),
                rgb8(255, 250, 230), palette::amber };
        case Look::Pressed:
            return { rgb8(150, 88, 36), rgb8(212, 150, 70), rgb8(96, 50, 16), rgb8(255, 246, 222),
                rgb8(80, 36, 10), palette::amber };
        }
    }
    switch (look) {
    case Look::Idle:
        return { rgb8(214, 104, 70), rgb8(150, 48, 30), rgb8(88, 28, 16), rgb8(255, 236, 204),
            rgb8(80, 20, 8), palette::ember };
    case Look::Lit:
        return { rgb8(255, 170, 112), rgb8(214, 82, 44), rgb8(120, 36, 14), palette::white, rgb8(90, 20, 4),
            rgb8(255, 120, 60) };
    case Look::Pressed:
        return { rgb8(108, 30, 16), rgb8(170, 64, 36), rgb8(70, 18, 8), rgb8(255, 214, 170), rgb8(40, 8, 2),
            rgb8(255, 120, 60) };
    }
    return {};
}

}

void draw_plaque(cairo_t* cr, Box box, Look look, Tone tone, std::string_view caption, double font_size)
{
    PlaqueColors const colors = plaque_colors(tone, look);
    double const radius = std::min(9.0, box.h / 2.5);
    cairo_save(cr);
    cairo_new_path(cr);
    if (look != Look::Pressed) {
        rounded_rect(cr, box.moved(1.5, 2), radius);
        set_color(cr, palette::black, 0.35);
        cairo_fill(cr);
    }
    if (look == Look::Lit) {
        rounded_rect(cr, box, radius);
        glow_path(cr, colors.glow, 4, 0.9);
        cairo_new_path(cr);
    }
    rounded_rect(cr, box, radius);
    set_vertical_gradient(cr, box, colors.top, colors.bottom);
    cairo_fill_preserve(cr);
    set_color(cr, colors.border);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    if (look == Look::Pressed) {
        // Inner shadow along the top edge: the plaque is pushed in.
        rounded_rect(cr, box.inset(1.5).moved(0, 1), radius - 1);
        set_color(cr, palette::black, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        // A thin highlight below the top edge.
        rounded_rect(cr, box.inset(1.6), radius - 1.5);
        set_color(cr, palette::white, look == Look::Lit ? 0.55 : 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (!caption.empty()) {
        Face const face = Face::SansBold;
        double const size = fit_size(cr, caption, face, font_size, box.w - 12);
        double const shift = look == Look::Pressed ? 1 : 0;
        text_raised(cr, caption, box.cx() + shift, box.cy() + shift, face, size, colors.caption,
            colors.caption_shadow);
    }
    cairo_restore(cr);
}

void draw_arrow(cairo_t* cr, Pt a, Pt b, Pt c, Look look)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double const min_y = std::min({ a.y, b.y, c.y });
    double const max_y = std::max({ a.y, b.y, c.y });
    Box const bounds { 0, min_y, 1, max_y - min_y };
    if (look != Look::Pressed) {
        polygon(cr, { { a.x + 1.5, a.y + 2 }, { b.x + 1.5, b.y + 2 }, { c.x + 1.5, c.y + 2 } });
        set_color(cr, palette::black, 0.4);
        cairo_fill(cr);
    }
    polygon(cr, { a, b, c });
    switch (look) {
    case Look::Idle:
        set_vertical_gradient(cr, bounds, rgb8(226, 184, 110), rgb8(170, 120, 56));
        break;
    case Look::Lit:
        glow_path(cr, palette::amber, 3.5, 1.0);
        set_vertical_gradient(cr, bounds, rgb8(255, 254, 236), rgb8(255, 160, 40));
        break;
    case Look::Pressed:
        set_vertical_gradient(cr, bounds, rgb8(150, 88, 36), rgb8(212, 150, 70));
        break;
    }
    cairo_fill_preserve(cr);
    set_color(cr, look == Look::Pressed ? rgb8(90, 46, 14) : palette::gold_dark);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_lotus(
    cairo_t* cr, double cx, double cy, double size, int petals, Rgb color, double fill, double line)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    double const spread = petals > 1 ? 2.5 / (petals - 1) : 0;
    for (int i = 0; i < petals; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, (i - (petals - 1) / 2.0) * spread);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, size * 0.32, -size * 0.35, size * 0.18, -size * 0.8, 0, -size);
        cairo_curve_to(cr, -size * 0.18, -size * 0.8, -size * 0.32, -size * 0.35, 0, 0);
        cairo_restore(cr);
    }
    set_color(cr, color, fill);
    cairo_fill_preserve(cr);
    if (line > 0) {
        set_color(cr, color, line);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void draw_rule(cairo_t* cr, double x1, double x2, double y, Rgb color)
{
    cairo_save(cr);
    double const mid = (x1 + x2) / 2;
    PatternHandle const pattern(cairo_pattern_create_linear(x1, 0, x2, 0));
    cairo_pattern_add_color_stop_rgba(pattern.get(), 0, color.r, color.g, color.b, 0);
    cairo_pattern_add_color_stop_rgba(pattern.get(), 0.5, color.r, color.g, color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(pattern.get(), 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, pattern.get());
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x1, y + 0.5);
    cairo_line_to(cr, x2, y + 0.5);
    cairo_stroke(cr);
    polygon(cr, { { mid, y - 4 }, { mid + 6, y + 0.5 }, { mid, y + 5 }, { mid - 6, y + 0.5 } });
    set_color(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_screen_backdrop(cairo_t* cr, double width, double height)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    set_vertical_gradient(cr, { 0, 0, width, height }, rgb8(74, 42, 26), palette::night);
    cairo_fill(cr);
    // A warm light from the upper middle.
    PatternHandle const light(
        cairo_pattern_create_radial(width * 0.5, height * 0.18, 10, width * 0.5, height * 0.3, width * 0.62));
    cairo_pattern_add_color_stop_rgba(light.get(), 0, 0.75, 0.45, 0.2, 0.45);
    cairo_pattern_add_color_stop_rgba(light.get(), 1, 0.75, 0.45, 0.2, 0);
    cairo_set_source(cr, light.get());
    cairo_paint(cr);
    // Fine diagonal hatching, like a woven cloth.
    set_color(cr, palette::black, 0.07);
    cairo_set_line_width(cr, 1);
    for (double x = -height; x < width; x += 6) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + height, height);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_status_band(cairo_t* cr, Box band)
{
    cairo_save(cr);
    rounded_rect(cr, { band.x - 3, band.y - 3, band.w + 6, band.h + 6 }, 4);
    set_color(cr, palette::gold_dark);
    cairo_fill(cr);
    rounded_rect(cr, { band.x - 2, band.y - 2, band.w + 4, band.h + 4 }, 3);
    set_color(cr, palette::gold);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, band.x - 1, band.y - 1, band.w + 2, band.h + 2);
    set_color(cr, palette::status_band);
    cairo_fill(cr);
    cairo_restore(cr);
}

}
