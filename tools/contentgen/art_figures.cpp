#include "art_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace contentgen::art {

namespace {

template <std::size_t N> Piece smooth_piece(const Place& at, const std::array<Pt, N>& nominal)
{
    std::array<Pt, N> points;
    for (std::size_t i = 0; i < N; ++i)
        points[i] = at(nominal[i].x, nominal[i].y);
    return [points](cairo_t* cr) { smooth_path(cr, points, true); };
}

Piece ellipse_piece(Pt centre, double rx, double ry)
{
    return [=](cairo_t* cr) { ellipse(cr, centre.x, centre.y, rx, ry); };
}

Piece capsule_piece(Pt a, double wa, Pt b, double wb)
{
    return [=](cairo_t* cr) { capsule(cr, a, wa, b, wb); };
}

}

Pieces torso(double cx, double top, double s)
{
    Place const at { cx, top, s };
    Pieces pieces;
    pieces.push_back(ellipse_piece(at(0, 27), at(21), at(26)));
    pieces.push_back(capsule_piece(at(0, 44), at(24), at(0, 66), at(28)));
    std::array<Pt, 30> const body { {
        { -13, 60 },
        { -44, 68 },
        { -62, 78 },
        { -70, 94 },
        { -62, 112 },
        { -54, 128 },
        { -50, 150 },
        { -45, 176 },
        { -44, 196 },
        { -50, 218 },
        { -56, 240 },
        { -54, 262 },
        { -38, 282 },
        { -14, 290 },
        { 0, 286 },
        { 14, 290 },
        { 38, 282 },
        { 54, 262 },
        { 56, 240 },
        { 50, 218 },
        { 44, 196 },
        { 45, 176 },
        { 50, 150 },
        { 54, 128 },
        { 62, 112 },
        { 70, 94 },
        { 62, 78 },
        { 44, 68 },
        { 13, 60 },
        { 0, 59 },
    } };
    pieces.push_back(smooth_piece(at, body));
    for (double side : { -1.0, 1.0 }) {
        pieces.push_back(capsule_piece(at(side * 63, 92), at(30), at(side * 75, 180), at(23)));
        pieces.push_back(capsule_piece(at(side * 75, 180), at(23), at(side * 79, 248), at(17)));
        pieces.push_back(ellipse_piece(at(side * 80, 266), at(10), at(17)));
    }
    return pieces;
}

void draw_body(cairo_t* cr, const Pieces& pieces, Rgb fill)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (Piece const& piece : pieces)
        piece(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (Piece const& piece : pieces) {
        piece(cr);
        set_color(cr, fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void stroke_line(cairo_t* cr, Pt a, Pt b)
{
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
}

void stroke_curve(cairo_t* cr, Pt a, Pt c, Pt b)
{
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + (c.x - a.x) * 2 / 3, a.y + (c.y - a.y) * 2 / 3, b.x + (c.x - b.x) * 2 / 3,
        b.y + (c.y - b.y) * 2 / 3, b.x, b.y);
}

// ---- Torso -------------------------------------------------------------------------

void torso_back_details(cairo_t* cr, double cx, double top, double s)
{
    Place const at { cx, top, s };
    cairo_save(cr);
    // Hair over the back of the head.
    cairo_save(cr);
    ellipse(cr, at(0, 27).x, at(0, 27).y, at(21), at(26));
    cairo_clip(cr);
    cairo_rectangle(cr, at(-30, 0).x, at(0, -5).y, at(60), at(44));
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    set_color(cr, ink::detail, 0.8);
    cairo_set_line_width(cr, 1.2);
    stroke_line(cr, at(0, 60), at(0, 262));
    cairo_stroke(cr);
    for (double y = 64; y < 258; y += 9)
        stroke_line(cr, at(-2.5, y), at(2.5, y));
    cairo_stroke(cr);
    for (double side : { -1.0, 1.0 }) {
        std::array<Pt, 5> blade { { at(side * 12, 90), at(side * 38, 86), at(side * 36, 104),
            at(side * 22, 138), at(side * 13, 116) } };
        smooth_path(cr, blade, true);
        stroke_curve(cr, at(side * 8, 66), at(side * 30, 70), at(side * 56, 80));
        stroke_curve(cr, at(side * 10, 240), at(side * 30, 232), at(side * 50, 222));
        stroke_curve(cr, at(side * 3, 284), at(side * 24, 290), at(side * 44, 280));
    }
    stroke_line(cr, at(0, 262), at(0, 286));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void torso_front_details(cairo_t* cr, double cx, double top, double s)
{
    Place const at { cx, top, s };
    cairo_save(cr);
    cairo_save(cr);
    ellipse(cr, at(0, 27).x, at(0, 27).y, at(21), at(26));
    cairo_clip(cr);
    cairo_move_to(cr, at(-30, 0).x, at(0, -5).y);
    cairo_line_to(cr, at(30, 0).x, at(0, -5).y);
    cairo_line_to(cr, at(30, 22).x, at(30, 22).y);
    cairo_curve_to(cr, at(14, 8).x, at(14, 8).y, at(-14, 8).x, at(-14, 8).y, at(-30, 22).x, at(-30, 22).y);
    cairo_close_path(cr);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    set_color(cr, ink::text);
    for (double side : { -1.0, 1.0 }) {
        ellipse(cr, at(side * 8, 25).x, at(side * 8, 25).y, at(2.4), at(1.4));
        cairo_fill(cr);
    }
    set_color(cr, ink::detail, 0.8);
    cairo_set_line_width(cr, 1.2);
    stroke_curve(cr, at(0, 26), at(2, 33), at(-1, 36));
    stroke_curve(cr, at(-6, 43), at(0, 45), at(6, 43));
    for (double side : { -1.0, 1.0 }) {
        stroke_curve(cr, at(side * 6, 70), at(side * 24, 66), at(side * 48, 74));
        stroke_curve(cr, at(side * 46, 104), at(side * 30, 132), at(side * 4, 124));
        stroke_curve(cr, at(side * 48, 246), at(side * 30, 268), at(side * 6, 284));
    }
    stroke_line(cr, at(0, 80), at(0, 130));
    stroke_line(cr, at(0, 146), at(0, 196));
    cairo_stroke(cr);
    ellipse(cr, at(0, 205).x, at(0, 205).y, at(2.5), at(3.2));
    set_color(cr, ink::detail);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- Heads --------------------------------------------------------------------------

Pieces face_front(double cx, double cy, double s)
{
    Place const at { cx, cy, s };
    Pieces pieces;
    pieces.push_back(capsule_piece(at(0, 60), at(66), at(0, 120), at(80)));
    for (double side : { -1.0, 1.0 })
        pieces.push_back(ellipse_piece(at(side * 61, 2), at(10), at(20)));
    std::array<Pt, 14> const face { {
        { 0, -80 },
        { 40, -74 },
        { 60, -44 },
        { 62, -10 },
        { 56, 22 },
        { 44, 50 },
        { 22, 72 },
        { 0, 79 },
        { -22, 72 },
        { -44, 50 },
        { -56, 22 },
        { -62, -10 },
        { -60, -44 },
        { -40, -74 },
    } };
    pieces.push_back(smooth_piece(at, face));
    return pieces;
}

void face_front_details(cairo_t* cr, double cx, double cy, double s, bool hair)
{
    Place const at { cx, cy, s };
    cairo_save(cr);
    if (hair) {
        std::array<Pt, 11> const cap { {
            at(-63, -8),
            at(-62, -46),
            at(-42, -78),
            at(0, -88),
            at(42, -78),
            at(62, -46),
            at(63, -8),
            at(52, -40),
            at(20, -52),
            at(-20, -52),
            at(-52, -40),
        } };
        smooth_path(cr, cap, true);
        set_color(cr, ink::hair);
        cairo_fill(cr);
    }
    set_color(cr, ink::hair);
    cairo_set_line_width(cr, at(3.2));
    for (double side : { -1.0, 1.0 })
        stroke_curve(cr, at(side * 10, -26), at(side * 26, -34), at(side * 44, -26));
    cairo_stroke(cr);
    for (double side : { -1.0, 1.0 }) {
        Pt const eye = at(side * 26, -11);
        cairo_save(cr);
        cairo_translate(cr, eye.x, eye.y);
        cairo_move_to(cr, -at(12), 0);
        cairo_curve_to(cr, -at(5), -at(7), at(5), -at(7), at(12), 0);
        cairo_curve_to(cr, at(5), at(6), -at(5), at(6), -at(12), 0);
        cairo_close_path(cr);
        set_color(cr, palette::white);
        cairo_fill_preserve(cr);
        set_color(cr, ink::outline);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        ellipse(cr, 0, 0, at(4), at(4));
        set_color(cr, rgb8(70, 50, 36));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    set_color(cr, ink::detail);
    cairo_set_line_width(cr, 1.5);
    stroke_curve(cr, at(-3, -8), at(-8, 12), at(-6, 22));
    stroke_curve(cr, at(-12, 26), at(0, 32), at(12, 26));
    cairo_stroke(cr);
    cairo_move_to(cr, at(-18, 47).x, at(-18, 47).y);
    cairo_curve_to(cr, at(-8, 41).x, at(-8, 41).y, at(8, 41).x, at(8, 41).y, at(18, 47).x, at(18, 47).y);
    cairo_curve_to(cr, at(8, 56).x, at(8, 56).y, at(-8, 56).x, at(-8, 56).y, at(-18, 47).x, at(-18, 47).y);
    cairo_close_path(cr);
    set_color(cr, rgb8(206, 110, 96));
    cairo_fill(cr);
    cairo_restore(cr);
}

Pieces head_back(double cx, double cy, double s)
{
    Place const at { cx, cy, s };
    Pieces pieces;
    pieces.push_back(capsule_piece(at(0, 62), at(70), at(0, 130), at(96)));
    for (double side : { -1.0, 1.0 })
        pieces.push_back(ellipse_piece(at(side * 58, 8), at(10), at(19)));
    pieces.push_back(ellipse_piece(at(0, 0), at(58), at(72)));
    return pieces;
}

void head_back_details(cairo_t* cr, double cx, double cy, double s)
{
    Place const at { cx, cy, s };
    cairo_save(cr);
    cairo_save(cr);
    ellipse(cr, at(0, 0).x, at(0, 0).y, at(58), at(72));
    cairo_clip(cr);
    cairo_move_to(cr, at(-70, -80).x, at(-70, -80).y);
    cairo_line_to(cr, at(70, -80).x, at(70, -80).y);
    cairo_line_to(cr, at(70, 30).x, at(70, 30).y);
    cairo_curve_to(cr, at(40, 44).x, at(40, 44).y, at(20, 58).x, at(20, 58).y, at(0, 56).x, at(0, 56).y);
    cairo_curve_to(
        cr, at(-20, 58).x, at(-20, 58).y, at(-40, 44).x, at(-40, 44).y, at(-70, 30).x, at(-70, 30).y);
    cairo_close_path(cr);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    set_color(cr, rgb8(130, 86, 56));
    cairo_set_line_width(cr, 1.2);
    for (int strand = -3; strand <= 3; ++strand)
        stroke_curve(cr, at(strand * 8.0, -66), at(strand * 14.0, -10), at(strand * 11.0, 46));
    cairo_stroke(cr);
    set_color(cr, ink::detail, 0.8);
    stroke_line(cr, at(0, 64), at(0, 128));
    for (double side : { -1.0, 1.0 })
        stroke_curve(cr, at(side * 14, 70), at(side * 20, 100), at(side * 40, 124));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- Leg ---------------------------------------------------------------------------------

Pieces thigh_side(const Place& at)
{
    Pieces leg;
    leg.push_back(ellipse_piece(at(30, 132), at(40), at(68)));
    leg.push_back(capsule_piece(at(40, 132), at(116), at(282, 140), at(70)));
    leg.push_back(ellipse_piece(at(290, 141), at(36), at(34)));
    leg.push_back(capsule_piece(at(292, 141), at(64), at(420, 150), at(48)));
    return leg;
}

void thigh_side_details(cairo_t* cr, const Place& at)
{
    cairo_save(cr);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.2);
    ellipse(cr, at(292, 140).x, at(292, 140).y, at(12), at(14));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- Standing figure ----------------------------------------------------------------------

Pieces figure_front(double cx, double top, double s)
{
    Place const at { cx, top, s };
    Pieces pieces;
    pieces.push_back(ellipse_piece(at(0, 17), at(13), at(17)));
    pieces.push_back(capsule_piece(at(0, 30), at(12), at(0, 40), at(14)));
    std::array<Pt, 18> const body { {
        { -7, 36 },
        { -24, 42 },
        { -28, 50 },
        { -22, 62 },
        { -21, 80 },
        { -16, 100 },
        { -24, 120 },
        { -24, 135 },
        { -6, 142 },
        { 6, 142 },
        { 24, 135 },
        { 24, 120 },
        { 16, 100 },
        { 21, 80 },
        { 22, 62 },
        { 28, 50 },
        { 24, 42 },
        { 7, 36 },
    } };
    pieces.push_back(smooth_piece(at, body));
    for (double side : { -1.0, 1.0 }) {
        pieces.push_back(capsule_piece(at(side * 24, 48), at(12), at(side * 36, 95), at(10)));
        pieces.push_back(capsule_piece(at(side * 36, 95), at(10), at(side * 44, 138), at(8)));
        pieces.push_back(ellipse_piece(at(side * 46, 149), at(5.5), at(9)));
        pieces.push_back(capsule_piece(at(side * 12, 132), at(22), at(side * 15, 190), at(14)));
        pieces.push_back(capsule_piece(at(side * 15, 190), at(14), at(side * 16, 238), at(9)));
        pieces.push_back(ellipse_piece(at(side * 19, 244), at(8), at(5)));
    }
    return pieces;
}

// ---- Marks ------------------------------------------------------------------------------

void arrow_through(cairo_t* cr, std::span<const Pt> points, Rgb color, double width)
{
    if (points.size() < 2)
        return;
    cairo_save(cr);
    Pt const tip = points.back();
    Pt const before = points[points.size() - 2];
    double const angle = std::atan2(tip.y - before.y, tip.x - before.x);
    double const head = 4.2 * width + 2;
    // The line stops short of the tip, under the head.
    std::vector<Pt> line(points.begin(), points.end());
    line.back() = { tip.x - std::cos(angle) * head * 0.6, tip.y - std::sin(angle) * head * 0.6 };
    set_color(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    smooth_path(cr, line, false);
    cairo_stroke(cr);
    double const spread = 0.45;
    polygon(cr,
        { tip, { tip.x - std::cos(angle - spread) * head, tip.y - std::sin(angle - spread) * head },
            { tip.x - std::cos(angle + spread) * head, tip.y - std::sin(angle + spread) * head } });
    cairo_fill(cr);
    cairo_restore(cr);
}

void arrow_through(cairo_t* cr, std::initializer_list<Pt> points, Rgb color, double width)
{
    arrow_through(cr, std::span<const Pt>(points.begin(), points.size()), color, width);
}

void spiral_arrow(cairo_t* cr, Pt centre, double radius, double turns, Rgb color)
{
    std::vector<Pt> points;
    int const steps = static_cast<int>(turns * 16);
    for (int i = 0; i <= steps; ++i) {
        double const t = static_cast<double>(i) / steps;
        double const angle = t * turns * 2 * std::numbers::pi;
        double const r = radius * (0.33 + 0.67 * t);
        points.push_back({ centre.x + r * std::cos(angle), centre.y + r * std::sin(angle) });
    }
    arrow_through(cr, points, color, 2.2);
}

void point_mark(cairo_t* cr, Pt at, double radius)
{
    cairo_save(cr);
    ellipse(cr, at.x, at.y, radius + 1.8, radius + 1.8);
    set_color(cr, palette::white);
    cairo_fill(cr);
    ellipse(cr, at.x, at.y, radius, radius);
    set_color(cr, ink::point);
    cairo_fill(cr);
    cairo_restore(cr);
}

void note(cairo_t* cr, std::string_view utf8, double x, double baseline, Side side, double size, Rgb color)
{
    double const width = text_width(cr, utf8, Face::Sans, size);
    // Kept inside the paper whatever the caller asked.
    double const left = std::clamp(side == Side::Right ? x - width : x, 8.0, std::max(8.0, 392 - width));
    // A light halo keeps the text readable over a drawing.
    cairo_save(cr);
    select_face(cr, Face::Sans, size);
    std::string const text(utf8);
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    set_color(cr, rgb8(255, 250, 232), 0.85);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    text_at(cr, utf8, left, baseline, Face::Sans, size, color);
}

void label(cairo_t* cr, std::string_view utf8, Pt target, Pt text_at_point, Side side, double size)
{
    cairo_save(cr);
    set_color(cr, ink::text, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, target.x, target.y);
    cairo_line_to(cr, text_at_point.x, text_at_point.y);
    cairo_stroke(cr);
    cairo_restore(cr);
    double const gap = 3;
    double const x = side == Side::Left ? text_at_point.x - gap : text_at_point.x + gap;
    note(cr, utf8, x, text_at_point.y + size * 0.36, side == Side::Left ? Side::Right : Side::Left, size);
}

void named_point(cairo_t* cr, std::string_view utf8, Pt at, Pt text_at_point, Side side, double size)
{
    label(cr, utf8, at, text_at_point, side, size);
    point_mark(cr, at);
}

void illustration_paper(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, 400, 300);
    set_vertical_gradient(cr, { 0, 0, 400, 300 }, rgb8(253, 248, 228), rgb8(242, 230, 186));
    cairo_fill(cr);
    cairo_rectangle(cr, 3.5, 3.5, 393, 293);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void illustration_caption(cairo_t* cr, std::string_view utf8)
{
    cairo_rectangle(cr, 4, 258, 392, 38);
    set_color(cr, rgb8(232, 214, 150));
    cairo_fill(cr);
    cairo_move_to(cr, 4, 258.5);
    cairo_line_to(cr, 396, 258.5);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The words over one or two lines that fit the width, as large as they go.
    double const max_width = 380;
    for (double size = 14; size >= 8; size -= 0.5) {
        auto const lines = wrap_text(cr, utf8, Face::SansBold, size, max_width);
        bool const fits = std::all_of(lines.begin(), lines.end(),
            [&](const std::string& line) { return text_width(cr, line, Face::SansBold, size) <= max_width; });
        if ((lines.size() <= 2 && fits) || size <= 8) {
            double const line_height = size * 1.25;
            double const first = 277 - (static_cast<double>(lines.size()) - 1) * line_height / 2;
            for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
                text_centered(cr, lines[i], 200, first + static_cast<double>(i) * line_height, Face::SansBold,
                    size, ink::text);
            return;
        }
    }
}

void draw_key(cairo_t* cr, std::span<const std::string_view> lines, Box box)
{
    if (lines.empty())
        return;
    // The largest size at which every line, wrapped, fits the box.
    double size = 11;
    std::vector<std::vector<std::string>> wrapped;
    double const pad = 4;
    for (; size >= 7.5; size -= 0.5) {
        wrapped.clear();
        double height = 0;
        for (auto const line : lines) {
            wrapped.push_back(wrap_text(cr, line, Face::Sans, size, box.w - 2 * pad));
            height += static_cast<double>(wrapped.back().size()) * size * 1.2 + size * 0.3;
        }
        if (height - size * 0.3 <= box.h - 2 * pad + 1)
            break;
    }
    cairo_save(cr);
    rounded_rect(cr, box, 5);
    set_color(cr, rgb8(255, 251, 236), 0.88);
    cairo_fill_preserve(cr);
    set_color(cr, palette::gold_dark, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    double baseline = box.y + pad + size * 0.95;
    for (auto const& block : wrapped) {
        for (auto const& text : block) {
            text_at(cr, text, box.x + pad, baseline, Face::Sans, size, ink::text);
            baseline += size * 1.2;
        }
        baseline += size * 0.3;
    }
    cairo_restore(cr);
}

}
