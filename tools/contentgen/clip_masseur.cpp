#include "clip_masseur.h"

#include "art_figures.h"
#include "art_positions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace contentgen::clip {

namespace {

using namespace art;

// The patient's couch scene is drawn at this scale and shift, on a couch of
// a masseur's height (its legs 126 long there); the floor is at y 186.
constexpr double scene_scale = 0.5;
constexpr Pt scene_shift { 10, 30 };
constexpr double couch_legs = 126;
constexpr double floor_y = 186;

// The palms' way on the back: from the waist to the shoulders.
constexpr Pt stroke_start { 110, 100 };
constexpr Pt stroke_end { 64, 96 };

// The masseur, about as tall as the patient is long, stands on the far side
// of the couch by the patient's waist: his feet apart, the front one towards
// the patient's head, his legs behind the couch.
constexpr Pt front_foot { 106, floor_y };
constexpr Pt back_foot { 140, floor_y };
constexpr double thigh_length = 43;
constexpr double shin_length = 43;
constexpr double trunk_length = 50;
constexpr double upper_arm_length = 28;
constexpr double forearm_length = 25;

constexpr Rgb coat = rgb8(236, 240, 244);
constexpr Rgb coat_shade = rgb8(150, 160, 172);
constexpr Rgb trousers = rgb8(84, 96, 120);

Pt lerp(Pt a, Pt b, double t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t };
}

// The middle joint of a limb from `from` to `to`, bent towards the side of
// `bend` (+1: to the left of the way from `from` to `to` on the screen).
Pt joint_between(Pt from, Pt to, double first, double second, double bend)
{
    double const dx = to.x - from.x;
    double const dy = to.y - from.y;
    double const d = std::hypot(dx, dy);
    if (d <= 0)
        return from;
    if (d >= first + second)
        return lerp(from, to, first / (first + second));
    double const a = (first * first + d * d - second * second) / (2 * d);
    double const h = std::sqrt(std::max(0.0, first * first - a * a));
    Pt const base { from.x + dx / d * a, from.y + dy / d * a };
    return { base.x + dy / d * h * bend, base.y - dx / d * h * bend };
}

void limb(cairo_t* cr, Pt a, Pt b, Pt c, double wa, double wb, double wc, Rgb upper, Rgb lower)
{
    Pieces first;
    first.push_back([=](cairo_t* k) { capsule(k, a, wa, b, wb); });
    draw_body(cr, first, upper);
    Pieces second;
    second.push_back([=](cairo_t* k) { capsule(k, b, wb, c, wc); });
    draw_body(cr, second, lower);
}

struct Stance {
    Pt hips;
    Pt shoulders;
    Pt head;
};

// How far forward the masseur is: 0 with the palms at the waist, 1 at the shoulders.
Stance stance_for(Pt hands)
{
    double const t = std::clamp((stroke_start.x - hands.x) / (stroke_start.x - stroke_end.x), 0.0, 1.0);
    Pt const hips = lerp({ 130, 100 }, { 118, 102 }, t);
    double const lean = 0.6 + 0.3 * t; // radians from upright, forwards to the left
    Pt const shoulders { hips.x - std::sin(lean) * trunk_length, hips.y - std::cos(lean) * trunk_length };
    Pt const head { shoulders.x - std::sin(lean) * 17, shoulders.y - std::cos(lean) * 17 };
    return { hips, shoulders, head };
}

void draw_legs_and_trunk(cairo_t* cr, const Stance& stance)
{
    for (Pt const foot : { back_foot, front_foot }) {
        Pt const knee = joint_between(stance.hips, foot, thigh_length, shin_length, 1);
        limb(cr, stance.hips, knee, { foot.x, foot.y - 4 }, 17, 13, 10, trousers, trousers);
        Pieces shoe;
        shoe.push_back([=](cairo_t* k) { capsule(k, { foot.x + 3, foot.y - 3 }, 8, { foot.x - 13, foot.y - 2 }, 6); });
        draw_body(cr, shoe, rgb8(60, 50, 44));
    }
    Pieces trunk;
    trunk.push_back([=](cairo_t* k) { capsule(k, stance.hips, 24, stance.shoulders, 25); });
    draw_body(cr, trunk, coat);
    cairo_save(cr);
    set_color(cr, coat_shade, 0.8);
    cairo_set_line_width(cr, 1);
    stroke_line(cr, lerp(stance.hips, stance.shoulders, 0.15), lerp(stance.hips, stance.shoulders, 0.85));
    cairo_stroke(cr);
    cairo_restore(cr);
    Pieces head;
    head.push_back([=](cairo_t* k) { capsule(k, stance.shoulders, 8, lerp(stance.shoulders, stance.head, 0.6), 8); });
    head.push_back([=](cairo_t* k) { ellipse(k, stance.head.x, stance.head.y, 10, 11); });
    head.push_back([=](cairo_t* k) { ellipse(k, stance.head.x - 10, stance.head.y + 2, 2.5, 2.8); }); // the nose
    draw_body(cr, head);
    cairo_save(cr);
    ellipse(cr, stance.head.x, stance.head.y, 10, 11);
    cairo_clip(cr);
    cairo_rectangle(cr, stance.head.x - 2, stance.head.y - 12, 14, 24);
    cairo_rectangle(cr, stance.head.x - 12, stance.head.y - 12, 24, 6);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An arm from the shoulder to the palm lying flat on the back, the fingers
// towards the patient's head.
void draw_arm(cairo_t* cr, Pt shoulder, Pt palm)
{
    Pt const wrist { palm.x + 9, palm.y - 2 };
    Pt const elbow = joint_between(shoulder, wrist, upper_arm_length, forearm_length, -1);
    limb(cr, shoulder, elbow, wrist, 12, 9, 7, coat, ink::skin);
    Pieces hand;
    hand.push_back([=](cairo_t* k) {
        std::array<Pt, 7> const outline { { { wrist.x + 1, wrist.y - 3.5 }, { wrist.x - 9, wrist.y - 4 },
            { wrist.x - 20, wrist.y - 1 }, { wrist.x - 24, wrist.y + 2.5 }, { wrist.x - 19, wrist.y + 4 },
            { wrist.x - 7, wrist.y + 4 }, { wrist.x + 1, wrist.y + 3.5 } } };
        smooth_path(k, outline, true);
    });
    draw_body(cr, hand);
}

}

void draw_couch_scene(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, scene_shift.x, scene_shift.y);
    cairo_scale(cr, scene_scale, scene_scale);
    draw_prone_on_couch(cr, couch_legs);
    cairo_restore(cr);
}

std::vector<Pt> masseur_stroke_path()
{
    std::vector<Pt> path;
    // Up the back on the skin ...
    for (int i = 0; i <= 30; ++i) {
        double const t = i / 30.0;
        Pt p = lerp(stroke_start, stroke_end, t);
        p.y -= 2.5 * std::sin(t * 3.14159); // over the curve of the back
        path.push_back(p);
    }
    // ... and back just above it.
    for (int i = 1; i <= 14; ++i) {
        double const t = i / 14.0;
        Pt p = lerp(stroke_end, stroke_start, t);
        p.y -= 7 * std::sin(t * 3.14159);
        path.push_back(p);
    }
    return path;
}

void draw_masseur_at_couch(cairo_t* cr, Pt hands)
{
    Stance const stance = stance_for(hands);
    draw_legs_and_trunk(cr, stance);
    draw_couch_scene(cr);
    // The couch's apron under its top, in front of the masseur's thighs.
    rounded_rect(cr, { 27, 122, 166, 13 }, 2);
    set_color(cr, rgb8(96, 120, 140));
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(70, 90, 110));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    draw_arm(cr, { stance.shoulders.x + 3, stance.shoulders.y + 1 }, { hands.x + 5, hands.y });
    draw_arm(cr, stance.shoulders, hands);
}

}
