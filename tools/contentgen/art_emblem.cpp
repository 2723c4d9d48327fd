#include "art_emblem.h"

#include "art_common.h"

#include <cmath>

namespace contentgen {

namespace {

using art::PatternHandle;
using art::Rgb;
namespace palette = art::palette;

// All shapes are laid out on a badge of radius 1 centred on the origin.

void badge(cairo_t* cr)
{
    PatternHandle const fill(cairo_pattern_create_radial(0, -0.35, 0.05, 0, 0, 1));
    cairo_pattern_add_color_stop_rgb(fill.get(), 0, 0.47, 0.27, 0.15);
    cairo_pattern_add_color_stop_rgb(fill.get(), 0.7, palette::umber.r, palette::umber.g, palette::umber.b);
    cairo_pattern_add_color_stop_rgb(fill.get(), 1, palette::night.r, palette::night.g, palette::night.b);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, fill.get());
    cairo_fill(cr);

    cairo_arc(cr, 0, 0, 0.93, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.075);
    art::set_color(cr, palette::gold);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 0.965, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.012);
    art::set_color(cr, palette::gold_light, 0.8);
    cairo_stroke(cr);
}

void sun(cairo_t* cr)
{
    double const cy = -0.23;
    double const r = 0.27;
    PatternHandle const halo(cairo_pattern_create_radial(0, cy, r, 0, cy, r * 2.1));
    cairo_pattern_add_color_stop_rgba(
        halo.get(), 0, palette::amber.r, palette::amber.g, palette::amber.b, 0.45);
    cairo_pattern_add_color_stop_rgba(halo.get(), 1, palette::amber.r, palette::amber.g, palette::amber.b, 0);
    cairo_arc(cr, 0, cy, r * 2.1, 0, 2 * M_PI);
    cairo_set_source(cr, halo.get());
    cairo_fill(cr);

    PatternHandle const body(cairo_pattern_create_radial(-0.08, cy - 0.09, 0.02, 0, cy, r));
    cairo_pattern_add_color_stop_rgb(
        body.get(), 0, palette::gold_light.r, palette::gold_light.g, palette::gold_light.b);
    cairo_pattern_add_color_stop_rgb(body.get(), 0.55, palette::amber.r, palette::amber.g, palette::amber.b);
    cairo_pattern_add_color_stop_rgb(body.get(), 1, palette::ember.r, palette::ember.g, palette::ember.b);
    cairo_arc(cr, 0, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body.get());
    cairo_fill(cr);
}

// The left hand, palm up and cupped, the fingers rising to the left of the
// sun and the thumb reaching in below it; the right hand is its mirror.
void hand_path(cairo_t* cr)
{
    // Outer edge: from the wrist at the bottom out along the little finger.
    cairo_move_to(cr, -0.05, 0.74);
    cairo_curve_to(cr, -0.42, 0.66, -0.72, 0.38, -0.74, 0.02);
    // Fingertips, rounded, leaning towards the sun.
    cairo_curve_to(cr, -0.75, -0.18, -0.7, -0.34, -0.6, -0.4);
    cairo_curve_to(cr, -0.52, -0.45, -0.44, -0.38, -0.46, -0.26);
    // Inner edge of the fingers down into the cup of the palm.
    cairo_curve_to(cr, -0.5, -0.02, -0.46, 0.14, -0.36, 0.2);
    // The thumb rises from the cup of the palm, its tip under the sun.
    cairo_curve_to(cr, -0.33, 0.1, -0.3, 0.0, -0.24, -0.04);
    cairo_curve_to(cr, -0.18, -0.08, -0.12, -0.04, -0.14, 0.04);
    cairo_curve_to(cr, -0.16, 0.12, -0.2, 0.2, -0.19, 0.3);
    // The heel of the palm to the wrist.
    cairo_curve_to(cr, -0.17, 0.45, -0.06, 0.55, -0.05, 0.74);
    cairo_close_path(cr);
}

void hand(cairo_t* cr, double mirror)
{
    cairo_save(cr);
    cairo_scale(cr, mirror, 1);
    hand_path(cr);
    PatternHandle const fill(cairo_pattern_create_linear(0, -0.45, 0, 0.75));
    cairo_pattern_add_color_stop_rgb(
        fill.get(), 0, palette::gold_light.r, palette::gold_light.g, palette::gold_light.b);
    cairo_pattern_add_color_stop_rgb(fill.get(), 0.55, palette::gold.r, palette::gold.g, palette::gold.b);
    cairo_pattern_add_color_stop_rgb(
        fill.get(), 1, palette::gold_dark.r, palette::gold_dark.g, palette::gold_dark.b);
    cairo_set_source(cr, fill.get());
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.028);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    art::set_color(cr, palette::night, 0.85);
    cairo_stroke(cr);
    // The parting of the fingers, short strokes from the tips.
    cairo_set_line_width(cr, 0.02);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    art::set_color(cr, palette::gold_dark, 0.9);
    cairo_move_to(cr, -0.66, -0.3);
    cairo_curve_to(cr, -0.64, -0.18, -0.62, -0.08, -0.6, 0.02);
    cairo_move_to(cr, -0.72, -0.12);
    cairo_curve_to(cr, -0.69, -0.02, -0.66, 0.08, -0.62, 0.16);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}

void draw_emblem(cairo_t* cr, double cx, double cy, double size)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 2, size / 2);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    badge(cr);
    sun(cr);
    hand(cr, 1);
    hand(cr, -1);
    cairo_new_path(cr);
    cairo_restore(cr);
}

}
