#include "clip_title.h"

#include "art_common.h"
#include "art_emblem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentgen::clip {

namespace {

using namespace art;

constexpr double pi = std::numbers::pi;
constexpr double cx = intro_width / 2.0;
constexpr double emblem_y = 232;
constexpr double emblem_size = 230;

// Slow rays of warm light turning behind the emblem.
void rays(cairo_t* cr, double seconds, double strength)
{
    cairo_save(cr);
    cairo_translate(cr, cx, emblem_y);
    // They turn while the emblem comes up, then hold still.
    cairo_rotate(cr, 0.25 * std::min(seconds, 2.0));
    PatternHandle const light(cairo_pattern_create_radial(0, 0, emblem_size * 0.4, 0, 0, emblem_size * 1.5));
    cairo_pattern_add_color_stop_rgba(
        light.get(), 0, palette::amber.r, palette::amber.g, palette::amber.b, 0.22 * strength);
    cairo_pattern_add_color_stop_rgba(
        light.get(), 1, palette::amber.r, palette::amber.g, palette::amber.b, 0);
    for (int i = 0; i < 12; ++i) {
        double const a = i * pi / 6;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, emblem_size * 1.5, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, light.get());
    cairo_fill(cr);
    cairo_restore(cr);
}

// A glint passing over the title, left to right.
void glint(cairo_t* cr, double position)
{
    if (position <= 0 || position >= 1)
        return;
    double const x = 150 + 500 * position;
    PatternHandle const shine(cairo_pattern_create_linear(x - 60, 0, x + 60, 0));
    cairo_pattern_add_color_stop_rgba(shine.get(), 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(shine.get(), 0.5, 1, 0.97, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgba(shine.get(), 1, 1, 1, 1, 0);
    select_face(cr, Face::SerifBoldItalic, 88);
    double const width = text_width(cr, "Вельмора", Face::SerifBoldItalic, 88);
    cairo_move_to(cr, cx - width / 2, 432);
    cairo_text_path(cr, "Вельмора");
    cairo_set_source(cr, shine.get());
    cairo_fill(cr);
}

}

IntroPainter::IntroPainter(double duration)
    : m_duration(duration)
    , m_backdrop([](cairo_t* cr) { draw_screen_backdrop(cr, intro_width, intro_height); })
{
}

void IntroPainter::draw(cairo_t* cr, double seconds) const
{
    double const duration = m_duration;
    cairo_save(cr);
    double const fade
        = smoothstep(0.0, 0.8, seconds) * (1.0 - smoothstep(duration - 0.9, duration - 0.1, seconds));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    with_alpha(cr, fade, [&] {
        m_backdrop.paint(cr);
        double const emblem_in = smoothstep(0.3, 1.8, seconds);
        rays(cr, seconds, emblem_in);
        with_alpha(cr, emblem_in, [&] {
            double const size = emblem_size * (0.85 + 0.15 * emblem_in);
            draw_emblem(cr, cx, emblem_y, size);
        });
        double const title_in = smoothstep(1.2, 2.4, seconds);
        with_alpha(cr, title_in, [&] {
            double const rise = 16 * (1.0 - title_in);
            text_centered(cr, "Вельмора", cx + 3, 404 + rise + 3, Face::SerifBoldItalic, 88, palette::black);
            text_centered(cr, "Вельмора", cx, 404 + rise, Face::SerifBoldItalic, 88, palette::gold);
            glint(cr, (seconds - 3.4) / 1.4);
        });
        double const rule = smoothstep(2.0, 3.0, seconds);
        with_alpha(cr, rule, [&] { draw_rule(cr, cx - 230 * rule, cx + 230 * rule, 466, palette::gold); });
        with_alpha(cr, smoothstep(2.2, 3.2, seconds), [&] {
            text_centered(cr, "Энциклопедия массажа", cx + 2, 508 + 2, Face::Serif, 32, palette::black);
            text_centered(cr, "Энциклопедия массажа", cx, 508, Face::Serif, 32, palette::parchment);
        });
    });
    cairo_restore(cr);
}

}
