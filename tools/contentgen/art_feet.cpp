#include "art_feet.h"

#include <array>
#include <cmath>
#include <utility>

namespace contentgen::art {

namespace {

// Nominal coordinates of a foot (the ankle at the origin, the sole at y 60,
// in a side view the toes towards +x, in a front or back view the big toe at
// +x) mirrored, turned and placed on the picture.
struct FootFrame {
    FootPose pose;

    Pt operator()(double x, double y) const
    {
        double const mx = pose.toes == Toes::Left ? -x : x;
        double const c = std::cos(pose.angle);
        double const sn = std::sin(pose.angle);
        return { pose.x + (mx * c - y * sn) * pose.s, pose.y + (mx * sn + y * c) * pose.s };
    }
    double operator()(double length) const { return length * pose.s; }
};

template <std::size_t N> Piece outline_piece(const FootFrame& at, const std::array<Pt, N>& nominal)
{
    std::array<Pt, N> points;
    for (std::size_t i = 0; i < N; ++i)
        points[i] = at(nominal[i].x, nominal[i].y);
    return [points](cairo_t* cr) { smooth_path(cr, points, true); };
}

Piece round_piece(const FootFrame& at, double x, double y, double rx, double ry)
{
    Pt const c = at(x, y);
    double const angle = at.pose.angle;
    double const srx = at(rx);
    double const sry = at(ry);
    return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, angle);
        ellipse(cr, 0, 0, srx, sry);
        cairo_restore(cr);
    };
}

// The toes seen from the front, from the little toe to the big one: centre and radii.
struct Toe {
    double x;
    double y;
    double rx;
    double ry;
};
constexpr std::array<Toe, 5> front_toes { {
    { -22, 55, 4, 4.5 },
    { -14, 57, 4.5, 5 },
    { -5, 58, 5, 5.5 },
    { 5, 58, 5.5, 5.8 },
    { 17, 57, 7.5, 6.5 },
} };

Pieces front_foot(const FootFrame& at)
{
    Pieces pieces;
    std::array<Pt, 12> const body { {
        { -15, -2 },
        { -18, 16 },
        { -21, 28 },
        { -26, 42 },
        { -27, 52 },
        { -10, 56 },
        { 10, 56 },
        { 24, 52 },
        { 23, 40 },
        { 20, 26 },
        { 18, 12 },
        { 15, -2 },
    } };
    pieces.push_back(outline_piece(at, body));
    for (Toe const& toe : front_toes)
        pieces.push_back(round_piece(at, toe.x, toe.y, toe.rx, toe.ry));
    return pieces;
}

Pieces back_foot(const FootFrame& at)
{
    Pieces pieces;
    // The sides of the forefoot show beside the heel.
    pieces.push_back(round_piece(at, -15, 55, 5, 4));
    pieces.push_back(round_piece(at, 16, 54, 6, 4.5));
    std::array<Pt, 10> const heel { {
        { -15, -2 },
        { -15, 18 },
        { -17, 36 },
        { -14, 52 },
        { -6, 60 },
        { 6, 60 },
        { 14, 52 },
        { 17, 36 },
        { 16, 18 },
        { 15, -2 },
    } };
    pieces.push_back(outline_piece(at, heel));
    return pieces;
}

Pieces side_foot(const FootFrame& at, bool inner)
{
    Pieces pieces;
    double const arch = inner ? 52 : 59;
    std::array<Pt, 20> const body { {
        { -14, -4 },
        { -16, 12 },
        { -24, 30 },
        { -30, 44 },
        { -26, 56 },
        { -10, 61 },
        { 12, 60 },
        { 40, arch },
        { 70, 60 },
        { 96, 61 },
        { 116, 59 },
        { 121, 54 },
        { 114, 49 },
        { 100, 47 },
        { 74, 39 },
        { 46, 25 },
        { 28, 12 },
        { 18, 4 },
        { 15, 0 },
        { 14, -4 },
    } };
    pieces.push_back(outline_piece(at, body));
    return pieces;
}

void front_details(cairo_t* cr, const FootFrame& at)
{
    // The ankle bones: the inner one higher.
    stroke_curve(cr, at(-16, 10), at(-20, 16), at(-17, 22));
    stroke_curve(cr, at(16, 4), at(20, 10), at(17, 16));
    // The tendons over the instep.
    stroke_curve(cr, at(4, 18), at(6, 34), at(12, 48));
    cairo_stroke(cr);
    for (Toe const& toe : front_toes) {
        Pt const c = at(toe.x, toe.y + toe.ry * 0.15);
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, at.pose.angle);
        ellipse(cr, 0, 0, at(toe.rx * 0.55), at(toe.ry * 0.5));
        cairo_restore(cr);
        set_color(cr, rgb8(252, 228, 216));
        cairo_fill_preserve(cr);
        set_color(cr, ink::detail, 0.7);
        cairo_stroke(cr);
    }
}

void back_details(cairo_t* cr, const FootFrame& at)
{
    // The heel's tendon and the ankle bones on either side of it.
    stroke_curve(cr, at(-5, -2), at(-3, 16), at(-4, 34));
    stroke_curve(cr, at(5, -2), at(3, 16), at(4, 34));
    stroke_curve(cr, at(-15, 14), at(-19, 20), at(-15, 26));
    stroke_curve(cr, at(15, 8), at(19, 14), at(15, 20));
    stroke_curve(cr, at(-9, 50), at(0, 55), at(9, 50));
    cairo_stroke(cr);
}

void side_details(cairo_t* cr, const FootFrame& at, bool inner)
{
    // The ankle bone: the inner one higher and further forward.
    if (inner)
        ellipse(cr, at(2, 14).x, at(2, 14).y, at(5.5), at(5));
    else
        ellipse(cr, at(-2, 20).x, at(-2, 20).y, at(5.5), at(5));
    cairo_stroke(cr);
    // The heel's tendon.
    stroke_curve(cr, at(-10, -4), at(-12, 14), at(-18, 30));
    // Where the toes part, and the nail of the nearest toe.
    if (inner) {
        stroke_curve(cr, at(28, 49), at(42, 45), at(58, 48)); // the arch
        stroke_curve(cr, at(94, 48), at(97, 54), at(98, 60)); // the big toe's joint
    } else {
        for (double x : { 102.0, 109.0 })
            stroke_curve(cr, at(x, 50), at(x + 2, 55), at(x + 1, 60));
        stroke_line(cr, at(16, 58), at(84, 58)); // the outer edge of the sole
    }
    cairo_stroke(cr);
    std::array<Pt, 5> const nail { { at(110, 49), at(116, 50), at(119, 53.5), at(114, 53), at(109, 51.5) } };
    smooth_path(cr, nail, true);
    set_color(cr, rgb8(252, 228, 216));
    cairo_fill_preserve(cr);
    set_color(cr, ink::detail, 0.7);
    cairo_stroke(cr);
}

}

Pieces foot(const FootPose& pose)
{
    FootFrame const at { pose };
    switch (pose.view) {
    case FootView::Front:
        return front_foot(at);
    case FootView::Back:
        return back_foot(at);
    case FootView::Inner:
        return side_foot(at, true);
    case FootView::Outer:
        return side_foot(at, false);
    }
    return {};
}

void foot_details(cairo_t* cr, const FootPose& pose)
{
    FootFrame const at { pose };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, std::max(0.7, std::min(1.2, at(1.6))));
    switch (pose.view) {
    case FootView::Front:
        front_details(cr, at);
        break;
    case FootView::Back:
        back_details(cr, at);
        break;
    case FootView::Inner:
        side_details(cr, at, true);
        break;
    case FootView::Outer:
        side_details(cr, at, false);
        break;
    }
    cairo_restore(cr);
}

void draw_foot(cairo_t* cr, const FootPose& pose)
{
    draw_body(cr, foot(pose));
    foot_details(cr, pose);
}

Pt foot_point(const FootPose& pose, double x, double y)
{
    return FootFrame { pose }(x, y);
}

}
