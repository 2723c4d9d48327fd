#include "art_hands.h"

#include <array>
#include <cmath>

namespace contentgen::art {

namespace {

// Nominal coordinates of a hand (fingers up, thumb on the left, the palm's
// middle at the origin) mirrored, turned and placed on the picture.
struct HandFrame {
    HandPose pose;
    double shift_x { 0 }; // nominal point that lands on (cx, cy)
    double shift_y { 0 };

    Pt operator()(double x, double y) const
    {
        double const mx = (pose.thumb == Thumb::Right ? -(x - shift_x) : x - shift_x);
        double const my = y - shift_y;
        double const c = std::cos(pose.angle);
        double const sn = std::sin(pose.angle);
        return { pose.cx + (mx * c - my * sn) * pose.s, pose.cy + (mx * sn + my * c) * pose.s };
    }
    double operator()(double length) const { return length * pose.s; }
};

struct Finger {
    Pt base;
    double base_width;
    Pt tip;
    double tip_width;
};

constexpr std::array<Finger, 4> fingers { {
    { { -20, -18 }, 15, { -24, -80 }, 12.5 }, // index
    { { -6, -21 }, 15.5, { -7, -90 }, 13 }, // middle
    { { 9, -20 }, 15, { 11, -83 }, 12.5 }, // ring
    { { 23, -15 }, 13, { 30, -62 }, 11 }, // little
} };

// The thumb: from the ball of the thumb out and up, two joints.
constexpr Finger thumb_base { { -22, 28 }, 24, { -42, 2 }, 17 };
constexpr Finger thumb_tip { { -42, 2 }, 17, { -52, -24 }, 13.5 };

// A finger bent by `curl` (0 straight, 1 gripping): seen from the back, it
// looks shorter and its tip a little wider.
Finger curled(const Finger& f, double curl)
{
    double const keep = 1.0 - 0.42 * curl;
    return { f.base, f.base_width, { f.base.x + (f.tip.x - f.base.x) * keep, f.base.y + (f.tip.y - f.base.y) * keep },
        f.tip_width * (1.0 + 0.15 * curl) };
}

std::array<Finger, 4> fingers_of(const HandPose& pose)
{
    std::array<Finger, 4> bent;
    for (std::size_t i = 0; i < fingers.size(); ++i)
        bent[i] = curled(fingers[i], pose.curl);
    return bent;
}

Finger bent_thumb_tip(const HandPose& pose)
{
    return curled(thumb_tip, pose.curl * 0.6);
}

Piece capsule_of(const HandFrame& at, const Finger& f)
{
    Pt const a = at(f.base.x, f.base.y);
    Pt const b = at(f.tip.x, f.tip.y);
    double const wa = at(f.base_width);
    double const wb = at(f.tip_width);
    return [=](cairo_t* cr) { capsule(cr, a, wa, b, wb); };
}

Piece palm_of(const HandFrame& at)
{
    std::array<Pt, 11> const palm { { at(-30, -20), at(-15, -27), at(0, -28), at(15, -27), at(30, -21),
        at(33, 6), at(28, 34), at(12, 46), at(-12, 46), at(-27, 38), at(-33, 14) } };
    return [palm](cairo_t* cr) { smooth_path(cr, palm, true); };
}

void add_forearm(Pieces& pieces, const HandFrame& at)
{
    if (at.pose.forearm <= 0)
        return;
    Pt const wrist = at(0, 42);
    Pt const elbow = at(0, at.pose.forearm);
    double const w1 = at(46);
    double const w2 = at(52);
    pieces.push_back([=](cairo_t* cr) { capsule(cr, wrist, w1, elbow, w2); });
}

// A point `along` of the way from the finger's base to its tip.
Pt on_finger(const Finger& f, double along)
{
    return { f.base.x + (f.tip.x - f.base.x) * along, f.base.y + (f.tip.y - f.base.y) * along };
}

// A short line across the finger at `along`, `half` nominal pixels to each side.
void crease_across(cairo_t* cr, const HandFrame& at, const Finger& f, double along, double half)
{
    Pt const c = on_finger(f, along);
    double const dx = f.tip.x - f.base.x;
    double const dy = f.tip.y - f.base.y;
    double const length = std::hypot(dx, dy);
    double const nx = -dy / length * half;
    double const ny = dx / length * half;
    stroke_line(cr, at(c.x - nx, c.y - ny), at(c.x + nx, c.y + ny));
}

// A nail near the tip: a small rounded band along the finger.
void nail(cairo_t* cr, const HandFrame& at, const Finger& f)
{
    Pt const a = on_finger(f, 0.84);
    Pt const b = on_finger(f, 0.97);
    capsule(cr, at(a.x, a.y), at(f.tip_width * 0.5), at(b.x, b.y), at(f.tip_width * 0.56));
    set_color(cr, rgb8(252, 228, 216));
    cairo_fill_preserve(cr);
    set_color(cr, ink::detail, 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

void palm_details(cairo_t* cr, const HandFrame& at)
{
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.1);
    for (Finger const& f : fingers_of(at.pose)) {
        crease_across(cr, at, f, 0.38, f.base_width * 0.33);
        crease_across(cr, at, f, 0.68, f.base_width * 0.3);
    }
    crease_across(cr, at, bent_thumb_tip(at.pose), 0.2, 6);
    // Heart line, head line and life line around the ball of the thumb.
    stroke_curve(cr, at(31, -8), at(8, -4), at(-20, -12));
    stroke_curve(cr, at(-30, 2), at(-4, 4), at(22, 14));
    stroke_curve(cr, at(-26, -6), at(-10, 14), at(-6, 42));
    cairo_stroke(cr);
}

void back_details(cairo_t* cr, const HandFrame& at)
{
    cairo_save(cr);
    // Tendons from the wrist to the knuckles, faint.
    set_color(cr, ink::detail, 0.35);
    cairo_set_line_width(cr, 1);
    auto const bent = fingers_of(at.pose);
    for (Finger const& f : bent)
        stroke_curve(cr, at(f.base.x * 0.3, 38), at(f.base.x * 0.8, 10), at(f.base.x, f.base.y + 2));
    stroke_curve(cr, at(-14, 40), at(-30, 24), at(-40, 4));
    cairo_stroke(cr);
    // Knuckles and the wrinkles over the middle joints.
    set_color(cr, ink::detail, 0.75);
    cairo_set_line_width(cr, 1.1);
    for (Finger const& f : bent) {
        Pt const k = on_finger(f, 0.02);
        stroke_curve(cr, at(k.x - 5, k.y + 1), at(k.x, k.y - 3), at(k.x + 5, k.y + 1));
        Pt const j = on_finger(f, 0.5);
        stroke_curve(cr, at(j.x - 3, j.y + 1), at(j.x, j.y - 1), at(j.x + 3, j.y + 1));
    }
    cairo_stroke(cr);
    for (Finger const& f : bent)
        nail(cr, at, f);
    nail(cr, at, bent_thumb_tip(at.pose));
    cairo_restore(cr);
}

}

Pieces hand(const HandPose& pose)
{
    HandFrame const at { pose };
    Pieces pieces;
    add_forearm(pieces, at);
    pieces.push_back(palm_of(at));
    for (Finger const& f : fingers_of(pose))
        pieces.push_back(capsule_of(at, f));
    pieces.push_back(capsule_of(at, thumb_base));
    pieces.push_back(capsule_of(at, bent_thumb_tip(pose)));
    return pieces;
}

void hand_details(cairo_t* cr, const HandPose& pose)
{
    HandFrame const at { pose };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The fingers part a little: a line between neighbours from the web to the tips.
    set_color(cr, ink::outline, 0.8);
    cairo_set_line_width(cr, 1.2);
    auto const bent = fingers_of(pose);
    for (std::size_t i = 0; i + 1 < bent.size(); ++i) {
        Finger const& a = bent[i];
        Finger const& b = bent[i + 1];
        Pt const web { (a.base.x + b.base.x) / 2, (a.base.y + b.base.y) / 2 - 6 };
        Pt const end { (on_finger(a, 0.55).x + on_finger(b, 0.55).x) / 2,
            std::max(on_finger(a, 0.55).y, on_finger(b, 0.55).y) };
        stroke_line(cr, at(web.x, web.y), at(end.x, end.y));
    }
    cairo_stroke(cr);
    if (pose.face == HandFace::Palm)
        palm_details(cr, at);
    else
        back_details(cr, at);
    cairo_restore(cr);
}

Pt hand_point(const HandPose& pose, double x, double y)
{
    return HandFrame { pose }(x, y);
}

Pt thumb_tip_of(const HandPose& pose)
{
    Finger const tip = bent_thumb_tip(pose);
    return hand_point(pose, tip.tip.x, tip.tip.y);
}

void draw_hand(cairo_t* cr, const HandPose& pose)
{
    draw_body(cr, hand(pose));
    hand_details(cr, pose);
}

Pt pointing_wrist(const HandPose& pose)
{
    return HandFrame { pose, fingers[0].tip.x, fingers[0].tip.y }(0, 42);
}

void draw_pointing_hand(cairo_t* cr, const HandPose& pose)
{
    Finger const& index = fingers[0];
    HandFrame const at { pose, index.tip.x, index.tip.y };
    Pieces pieces;
    add_forearm(pieces, at);
    pieces.push_back(palm_of(at));
    pieces.push_back(capsule_of(at, index));
    // The other fingers folded into the palm: only their first joints show.
    std::array<Finger, 3> folded;
    for (std::size_t i = 1; i < fingers.size(); ++i) {
        Finger const& f = fingers[i];
        folded[i - 1] = { f.base, f.base_width + 1, { f.base.x + 1, f.base.y - 12 }, f.base_width + 1 };
        pieces.push_back(capsule_of(at, folded[i - 1]));
    }
    // The thumb lies along the folded middle finger.
    Finger const thumb_along { { -24, 26 }, 22, { -30, -4 }, 16 };
    Finger const thumb_end { { -30, -4 }, 16, { -14, -26 }, 13 };
    pieces.push_back(capsule_of(at, thumb_along));
    pieces.push_back(capsule_of(at, thumb_end));
    draw_body(cr, pieces);

    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_color(cr, ink::detail, 0.8);
    cairo_set_line_width(cr, 1.1);
    for (Finger const& f : folded)
        stroke_curve(
            cr, at(f.base.x - 6, f.base.y - 6), at(f.base.x, f.base.y - 10), at(f.base.x + 6, f.base.y - 6));
    crease_across(cr, at, index, 0.45, 3.5);
    // The outline of the thumb over the folded fingers.
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 1.6);
    stroke_curve(cr, at(-38, 10), at(-40, -12), at(-22, -30));
    cairo_stroke(cr);
    nail(cr, at, index);
    nail(cr, at, thumb_end);
    cairo_restore(cr);
}

namespace {

// The palm of a striking hand: a fist, a cupped palm or the edge of the hand.
void add_striking_palm(Pieces& pieces, StrikeShape shape, Place at)
{
    switch (shape) {
    case StrikeShape::Fist:
        pieces.push_back([=](cairo_t* c) {
            rounded_rect(c, { at(-26, 0).x, at(0, -46).y, at(52), at(50) }, at(15));
        });
        break;
    case StrikeShape::Cupped:
        // Seen from the side, the hand an arch over the skin: the heel of the
        // palm and the fingertips touch it, the hollow of the palm holds air.
        pieces.push_back([=](cairo_t* c) {
            auto const to = [&](double x, double y) { return at(x, y); };
            Pt p = to(-30, 0);
            cairo_move_to(c, p.x, p.y);
            auto const curve = [&](Pt a, Pt b, Pt e) { cairo_curve_to(c, a.x, a.y, b.x, b.y, e.x, e.y); };
            curve(to(-33, -26), to(-16, -46), to(4, -44));
            curve(to(22, -42), to(34, -22), to(33, 0));
            p = to(24, 0);
            cairo_line_to(c, p.x, p.y);
            curve(to(24, -15), to(14, -25), to(2, -26));
            curve(to(-10, -27), to(-21, -16), to(-21, 0));
            cairo_close_path(c);
        });
        break;
    case StrikeShape::Edge:
        pieces.push_back([=](cairo_t* c) {
            rounded_rect(c, { at(-11, 0).x, at(0, -50).y, at(22), at(54) }, at(10));
        });
        break;
    case StrikeShape::Fingertips:
        // The palm and the fingers bent down to their tips, a little apart.
        pieces.push_back([=](cairo_t* c) {
            rounded_rect(c, { at(-20, 0).x, at(0, -56).y, at(40), at(30) }, at(10));
        });
        for (double x : { -12.0, -2.0, 8.0, 16.0 })
            pieces.push_back([=](cairo_t* c) { capsule(c, at(x, -32), at(10), at(x * 1.25, -4), at(8.5)); });
        break;
    case StrikeShape::Flat:
        // Lying along the skin: the palm, the fingers ahead of it to the left.
        pieces.push_back([=](cairo_t* c) {
            rounded_rect(c, { at(-18, 0).x, at(0, -16).y, at(44), at(16) }, at(7));
        });
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-16, -6), at(12), at(-58, -4.5), at(9)); });
        break;
    }
}

// The forearm of a striking hand: up from the wrist, or for a hand lying on
// the skin, up and back from it.
void add_striking_forearm(Pieces& pieces, StrikeShape shape, Place at)
{
    if (shape == StrikeShape::Flat)
        pieces.push_back([=](cairo_t* c) { capsule(c, at(22, -10), at(34), at(88, -96), at(38)); });
    else
        pieces.push_back([=](cairo_t* c) { capsule(c, at(0, -110), at(34), at(0, -44), at(38)); });
}

// The thumb of a striking hand, on the side towards the viewer's left.
void add_striking_thumb(Pieces& pieces, StrikeShape shape, Place at)
{
    switch (shape) {
    case StrikeShape::Fist:
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-24, -34), at(15), at(4, -24), at(12)); });
        break;
    case StrikeShape::Cupped:
        // The thumb pressed to the side of the hand, along the first finger.
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-16, -40), at(12), at(8, -33), at(10)); });
        break;
    case StrikeShape::Edge:
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-8, -44), at(13), at(-22, -24), at(10.5)); });
        break;
    case StrikeShape::Fingertips:
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-16, -44), at(13), at(-28, -18), at(10.5)); });
        break;
    case StrikeShape::Flat:
        pieces.push_back([=](cairo_t* c) { capsule(c, at(-8, -14), at(11), at(-30, -15), at(9)); });
        break;
    }
}

// The lines drawn over a striking hand: its fingers and the outline of the
// thumb where it lies over the hand.
void draw_striking_lines(cairo_t* cr, StrikeShape shape, Place at)
{
    cairo_save(cr);
    set_color(cr, ink::detail, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (shape == StrikeShape::Fist) {
        // The folded fingers under the thumb.
        for (double x : { -10.0, 4.0, 16.0 })
            stroke_line(cr, at(x, -18), at(x, 0));
    } else if (shape == StrikeShape::Cupped) {
        // The fingers, close together, curving down to the skin.
        for (double d : { 0.0, 5.0 })
            stroke_curve(cr, at(10 - d, -40 + d), at(24 - d, -30 + d), at(29 - d, -6));
    } else if (shape == StrikeShape::Edge) {
        for (double y : { -16.0, -6.0, 2.0 })
            stroke_line(cr, at(-8, y), at(8, y));
    } else if (shape == StrikeShape::Flat) {
        for (double x : { -30.0, -44.0 })
            stroke_line(cr, at(x, -9), at(x, -1));
    }
    cairo_stroke(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 1.5);
    switch (shape) {
    case StrikeShape::Fist:
        stroke_curve(cr, at(-22, -42), at(0, -34), at(10, -28));
        stroke_curve(cr, at(-20, -26), at(-4, -18), at(8, -20));
        break;
    case StrikeShape::Cupped:
        stroke_curve(cr, at(-14, -44), at(-24, -30), at(-30, -14));
        break;
    case StrikeShape::Edge:
        stroke_curve(cr, at(-4, -48), at(-14, -36), at(-20, -22));
        break;
    case StrikeShape::Fingertips:
        stroke_curve(cr, at(-8, -52), at(-18, -40), at(-24, -24));
        break;
    case StrikeShape::Flat:
        stroke_curve(cr, at(-4, -16), at(-18, -17), at(-28, -16));
        break;
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}

void draw_striking_hand(cairo_t* cr, StrikeShape shape, double cx, double cy, double s)
{
    Place const at { cx, cy, s };
    Pieces pieces;
    add_striking_forearm(pieces, shape, at);
    add_striking_palm(pieces, shape, at);
    add_striking_thumb(pieces, shape, at);
    draw_body(cr, pieces);
    draw_striking_lines(cr, shape, at);
}

}
