/*
 * Turns a massage subject into animated cairo frames: motion_for_subject picks a Motion by
 * matching the lower-cased subject against word stems, and draw_technique_frame builds that
 * motion's Script of strokes, places the hand on it for the given time, then paints background,
 * body figure, dashed guides, hands and caption band in that order. Each frame is worked out from
 * `seconds` alone with no state kept between calls, so frames can be drawn in any order.
 * draw_title_frame paints a separate opening card whose parts fade in and out over `duration`.
 * Each drawing step saves and restores the cairo state it changes.
 */
#include "clip_scenes.h"

#include "platform/cp1251.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr double pi = std::numbers::pi;
// The band covers y from 0 to this height; draw_abdomen starts its outline at y = 38, so the top
// edge of the figure lies under the band.
constexpr double caption_band_height = 38.0;
constexpr double lead_in_seconds = 0.4; // the hand rests at the first stroke's start
// Taps per second: draw_hands uses |sin(pi * 4 * s)|, which repeats every 0.25 s, so there are
// four blows a second.
constexpr double tap_hz = 4.0;
constexpr const char* font_family = "DejaVu Sans";

// One row of motion_table: the Motion chosen, two stems to search for, and the narration text
// returned by commentary_for.
struct MotionEntry {
    Motion motion;
    std::array<std::string_view, 2> keywords; // lower-case word stems that name it in a subject
    std::string_view commentary;
};

// Looked up in this order: the first entry whose stem occurs in the subject wins.
constexpr std::array<MotionEntry, 8> motion_table { {
    { Motion::AbdomenClockwise, { "живот", "кишк" },
        "Массаж живота. Ладонь скользит по часовой стрелке, по ходу толстой кишки: справа снизу вверх, "
        "поперёк живота и слева вниз. Давление лёгкое, дыхание спокойное. Массаж делают не раньше чем через "
        "два часа после еды." },
    { Motion::FaceLines, { "лиц", "глаз" },
        "Массаж лица по массажным линиям: от середины лба к вискам, от крыльев носа к ушам, от подбородка к "
        "мочкам ушей. Движения лёгкие, кожу не растягивают." },
    { Motion::HeadAndNeck, { "голов", "шеи" },
        "Самомассаж головы и шеи. Пальцы слегка раздвинуты. Ведите их ото лба к затылку лёгкими круговыми "
        "движениями, затем разотрите шею сверху вниз, к надплечьям." },
    { Motion::PointPressure, { "точечн", "точк" },
        "Точечный массаж. Поставьте подушечку пальца на точку перпендикулярно коже и вращайте её по часовой "
        "стрелке, постепенно усиливая давление. Точка хэ-гу лежит между большим и указательным пальцами." },
    { Motion::Percussion, { "вибрац", "ударн" },
        "Вибрация и ударные приёмы. Кисти расслаблены, удары лёгкие и ритмичные. Поколачивание и "
        "похлопывание "
        "чередуют с поглаживанием. Область почек и позвоночник не поколачивают." },
    { Motion::SportsWarmUp, { "спортив", "старт" },
        "Спортивный массаж перед стартом. Энергичное растирание и разминание крупных мышц бедра в быстром "
        "темпе. Он занимает от пяти до десяти минут и заканчивается встряхиванием." },
    { Motion::RubbingKneading, { "растир", "размин" },
        "Растирание и разминание. Подушечками пальцев выполняйте спиралевидные движения, смещая кожу. Затем "
        "захватите мышцу, приподнимите её и разминайте, продвигаясь от колена вверх, к паховой области." },
    { Motion::BackStroking, { "поглаж", "спин" },
        "Поглаживание спины. Ладони лежат плотно, но мягко. Ведите их от поясницы вверх вдоль позвоночника к "
        "надплечьям, затем по бокам к подмышечным впадинам. Движения медленные и ритмичные." },
} };

struct Point {
    double x { 0 };
    double y { 0 };
};

// A timed path for the hand. Aggregate order is {points, seconds, arrows, eased}, so `{ path, 4.2,
// 3, false }` in script_for means 4.2 s, three arrowheads and constant speed.
struct Stroke {
    std::vector<Point> points;
    double seconds { 2.0 };
    int arrows { 1 }; // arrowheads spread along the guide
    bool eased { true }; // slow at both ends, as a hand starts and stops
};

enum class Body {
    Back,
    Thigh,
    Hand,
    Head,
    Abdomen,
    Face,
};

enum class HandStyle {
    Palm,
    Fingertip,
};

// The full animation for one Motion. The strokes play one after another and then loop; place_hand
// sums their seconds to get one cycle.
struct Script {
    Body body { Body::Back };
    HandStyle hand { HandStyle::Palm };
    bool mirrored { false }; // a second hand mirrors the first about x = 160
    bool tapping { false };
    std::optional<double> fixed_angle; // else the hand points the way it moves
    std::vector<Stroke> strokes;
};

// ---- paths ----

std::vector<Point> line_path(Point a, Point b, int steps = 24)
{
    // Gives steps + 1 evenly spaced points, both ends included, so the default 24 steps yields 25
    // points with f = i / 24.
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        points.push_back({ a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f });
    }
    return points;
}

std::vector<Point> curve_path(Point a, Point c1, Point c2, Point b, int steps = 40)
{
    // Cubic Bezier sampled at evenly spaced t, not at even arc length, so the points bunch where
    // the curve bends; point_along evens this out by walking cumulative lengths.
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        double const t = static_cast<double>(i) / steps;
        double const u = 1.0 - t;
        points.push_back({ u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x,
            u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y });
    }
    return points;
}

// Clockwise on the screen (y grows downwards) from `start_degrees`.
std::vector<Point> circle_path(
    Point centre, double rx, double ry, double start_degrees, double turns, int steps)
{
    // Because y grows downwards, a rising angle turns clockwise on screen. For the abdomen (centre
    // 160,152, rx 50, ry 44, start 135) the first point is about (124.6, 183.1), lower left, and a
    // quarter turn later, at i = 18 of 72, it is about (124.6, 120.9), upper left.
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        double const angle = (start_degrees / 180.0 + 2.0 * turns * i / steps) * pi;
        points.push_back({ centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle) });
    }
    return points;
}

// Small circles while advancing from a to b.
std::vector<Point> spiral_path(Point a, Point b, double radius, int loops, int steps)
{
    // The centre advances linearly while the sine and (1 - cos) terms circle above the line: the
    // offset runs from 0 up to 2 * radius and back, touching the a-b line again at every f = k /
    // loops. Rubbing uses 7 loops over 160 steps, about 23 points per loop.
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        double const angle = 2.0 * pi * loops * f;
        points.push_back({ a.x + (b.x - a.x) * f + radius * std::sin(angle),
            a.y + (b.y - a.y) * f - radius * (1.0 - std::cos(angle)) });
    }
    return points;
}

// Back and forth across the line from a to b.
std::vector<Point> zigzag_path(Point a, Point b, double amplitude, int cycles, int steps)
{
    std::vector<Point> points;
    // The unit normal (nx, ny) divides by this length, so a and b must differ or every point
    // becomes NaN.
    double const length = std::hypot(b.x - a.x, b.y - a.y);
    double const nx = -(b.y - a.y) / length;
    double const ny = (b.x - a.x) / length;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        // The sine swings the point to each side of the line `cycles` times and brings it back
        // onto the line at both ends.
        double const offset = amplitude * std::sin(2.0 * pi * cycles * f);
        points.push_back({ a.x + (b.x - a.x) * f + nx * offset, a.y + (b.y - a.y) * f + ny * offset });
    }
    return points;
}

// Coordinates are in the frame's drawing units. When the mirrored flag is set, only one hand's
// paths are listed here; draw_guides and draw_hands reflect them with mirror().
Script script_for(Motion motion)
{
    Script script;
    switch (motion) {
    case Motion::BackStroking:
        script.body = Body::Back;
        script.mirrored = true;
        script.strokes = {
            { curve_path({ 148, 222 }, { 146, 170 }, { 144, 120 }, { 112, 94 }), 2.4, 2 },
            { curve_path({ 146, 200 }, { 128, 180 }, { 110, 150 }, { 100, 112 }), 2.0, 2 },
        };
        break;
    case Motion::RubbingKneading:
        script.body = Body::Thigh;
        script.strokes = {
            { spiral_path({ 236, 160 }, { 70, 156 }, 11, 7, 160), 4.2, 3, false },
            { zigzag_path({ 230, 146 }, { 80, 146 }, 14, 4, 80), 3.0, 2 },
        };
        break;
    case Motion::Percussion:
        script.body = Body::Back;
        script.mirrored = true;
        script.tapping = true;
        script.strokes = {
            { line_path({ 122, 104 }, { 124, 150 }), 2.2, 1 },
            { line_path({ 140, 100 }, { 106, 100 }), 1.8, 1 }, // outwards, away from the spine
        };
        break;
    case Motion::PointPressure:
        script.body = Body::Hand;
        script.hand = HandStyle::Fingertip;
        // The fingertip shape extends along -x from its tip, so 0.75 * pi, which points down-left
        // on screen, puts the rest of the hand up and to the right of the point.
        script.fixed_angle = 0.75 * pi; // the finger comes from the upper right, square to the skin
        script.strokes = { { circle_path({ 131, 150 }, 5, 5, 0, 1.0, 24), 0.9, 4, false } };
        break;
    case Motion::HeadAndNeck:
        script.body = Body::Head;
        script.mirrored = true;
        script.strokes = {
            { zigzag_path({ 142, 60 }, { 140, 140 }, 6, 4, 60), 2.6, 2 },
            { curve_path({ 146, 160 }, { 142, 180 }, { 120, 196 }, { 86, 210 }), 1.8, 1 },
        };
        break;
    case Motion::AbdomenClockwise:
        script.body = Body::Abdomen;
        // A single non-eased stroke starts and ends at the same place, so place_hand keeps alpha
        // at 1 and the loop shows no seam.
        script.strokes = { { circle_path({ 160, 152 }, 50, 44, 135, 1.0, 72), 3.2, 4, false } };
        break;
    case Motion::FaceLines:
        script.body = Body::Face;
        script.hand = HandStyle::Fingertip;
        script.mirrored = true;
        script.strokes = {
            { curve_path({ 154, 86 }, { 138, 82 }, { 122, 84 }, { 108, 96 }), 1.6, 1 },
            { curve_path({ 148, 136 }, { 132, 134 }, { 118, 130 }, { 104, 126 }), 1.6, 1 },
            { curve_path({ 154, 188 }, { 136, 184 }, { 118, 170 }, { 106, 150 }), 1.6, 1 },
        };
        break;
    case Motion::SportsWarmUp:
        script.body = Body::Thigh;
        script.strokes = {
            { zigzag_path({ 232, 150 }, { 72, 150 }, 22, 6, 120), 2.0, 2, false },
            { line_path({ 236, 176 }, { 76, 170 }), 1.0, 1 },
        };
        break;
    }
    return script;
}

// ---- where the hand is ----

struct HandPlace {
    std::size_t stroke { 0 };
    double fraction { 0 }; // along the stroke, 0..1
    Point position;
    double angle { 0 }; // the way it moves, radians
    double alpha { 1 }; // fades in and out at the ends of a stroke
};

// Hermite ease between edge0 and edge1, clamped to 0..1. The edges must differ, because their
// difference is the divisor. Example: x = 0.2 on 0..1 gives 0.04 * 2.6 = 0.104.
double smoothstep(double edge0, double edge1, double x)
{
    double const t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Entry i is the polyline length from point 0 to point i, so the result has as many entries as
// points and its last entry is the total length.
std::vector<double> cumulative_lengths(const std::vector<Point>& points)
{
    std::vector<double> lengths { 0.0 };
    for (std::size_t i = 1; i < points.size(); ++i)
        lengths.push_back(
            lengths.back() + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    return lengths;
}

// The point at `fraction` of the path's length and the direction there.
std::pair<Point, double> point_along(const std::vector<Point>& points, double fraction)
{
    // The path needs at least two points, because the search below starts at index 1.
    auto const lengths = cumulative_lengths(points);
    double const target = std::clamp(fraction, 0.0, 1.0) * lengths.back();
    std::size_t i = 1;
    // Linear scan for the first segment whose end reaches the target. Example: points at x = 0, 5,
    // 10 and fraction 0.7 give target 7, i = 2, f = (7 - 5) / 5 = 0.4, so the result is (7, 0).
    while (i + 1 < points.size() && lengths[i] < target)
        ++i;
    double const span = lengths[i] - lengths[i - 1];
    // A zero-length segment (repeated points) would make this a division by zero, so it falls back
    // to the segment's start.
    double const f = span > 0 ? (target - lengths[i - 1]) / span : 0.0;
    Point const a = points[i - 1];
    Point const b = points[i];
    // The direction is that of the whole segment, not interpolated, so the angle changes in steps
    // from one sampled point to the next.
    return { { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f }, std::atan2(b.y - a.y, b.x - a.x) };
}

HandPlace place_hand(const Script& script, double seconds)
{
    // One loop of the animation is the sum of the stroke times. With no strokes this would be zero
    // and fmod would give NaN; every script in script_for has strokes.
    double cycle = 0;
    for (auto const& stroke : script.strokes)
        cycle += stroke.seconds;
    // Time before lead_in_seconds clamps to 0, so the hand waits at the start of stroke 0.
    // Example, BackStroking: the cycle is 2.4 + 2.0 = 4.4, and seconds = 3.2 gives t = 2.8, which
    // falls into stroke 1 at t = 0.4.
    double t = std::fmod(std::max(0.0, seconds - lead_in_seconds), cycle);
    HandPlace place;
    for (std::size_t i = 0; i < script.strokes.size(); ++i) {
        Stroke const& stroke = script.strokes[i];
        // The last stroke also takes any remainder left by rounding in the subtractions below, and
        // linear is clamped to 1 there.
        if (t <= stroke.seconds || i + 1 == script.strokes.size()) {
            double const linear = std::clamp(t / stroke.seconds, 0.0, 1.0);
            place.stroke = i;
            // Continuing the example: linear = 0.4 / 2.0 = 0.2, and easing gives fraction 0.104.
            place.fraction = stroke.eased ? smoothstep(0.0, 1.0, linear) : linear;
            auto const [position, angle] = point_along(stroke.points, place.fraction);
            place.position = position;
            place.angle = angle;
            if (script.strokes.size() > 1 || stroke.eased)
                place.alpha = std::min(smoothstep(0.0, 0.08, linear), 1.0 - smoothstep(0.92, 1.0, linear));
            if (seconds < lead_in_seconds)
                place.alpha = 1.0;
            break;
        }
        t -= stroke.seconds;
    }
    if (script.fixed_angle)
        place.angle = *script.fixed_angle;
    return place;
}

// ---- drawing ----

struct Colour {
    double r, g, b;
};

constexpr Colour skin { 0.95, 0.80, 0.68 };
constexpr Colour skin_shade { 0.86, 0.67, 0.55 };
constexpr Colour outline { 0.52, 0.34, 0.25 };
constexpr Colour hand_skin { 0.90, 0.70, 0.56 };
constexpr Colour hand_outline { 0.36, 0.21, 0.14 };
constexpr Colour guide { 0.70, 0.18, 0.12 };
constexpr Colour hair { 0.42, 0.28, 0.18 };
constexpr Colour band { 0.36, 0.21, 0.13 };
constexpr Colour band_text { 0.99, 0.94, 0.72 };

void set_colour(cairo_t* cr, Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// fill_preserve keeps the path so that the same shape can then be outlined. Callers build a path
// and call this once per shape.
void fill_and_outline(cairo_t* cr, Colour fill = skin, Colour edge = outline, double width = 1.6)
{
    set_colour(cr, fill);
    cairo_fill_preserve(cr);
    set_colour(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // The scale applies only while the arc is added; after the restore the path stays an ellipse,
    // but the later stroke uses an unscaled, even line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Starts a separate sub-path so that no line joins the ellipse to a point left on the path,
    // which lets draw_face add both eyes before one stroke.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
}

// A limb or finger: a thick round-capped line with an outline.
void capsule(cairo_t* cr, Point a, Point b, double width, Colour fill, Colour edge)
{
    // The edge colour is stroked 3.2 wider first, and the fill colour is then stroked narrower
    // over the same preserved path, leaving a 1.6-wide rim on each side.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    set_colour(cr, edge);
    cairo_set_line_width(cr, width + 3.2);
    cairo_stroke_preserve(cr);
    set_colour(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void draw_background(cairo_t* cr)
{
    // A vertical gradient over the whole frame height; painting it first clears anything left from
    // an earlier frame.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, clip_height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.99, 0.96, 0.82);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.95, 0.89, 0.60);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

void draw_back(cairo_t* cr)
{
    // arms hanging beside the trunk
    capsule(cr, { 78, 100 }, { 64, 236 }, 24, skin_shade, outline);
    capsule(cr, { 242, 100 }, { 256, 236 }, 24, skin_shade, outline);
    // neck and head
    cairo_rectangle(cr, 148, 62, 24, 30);
    fill_and_outline(cr);
    ellipse(cr, 160, 56, 18, 20);
    fill_and_outline(cr, hair, outline);
    // trunk
    cairo_move_to(cr, 96, 84);
    cairo_curve_to(cr, 130, 76, 190, 76, 224, 84);
    cairo_curve_to(cr, 236, 90, 238, 104, 232, 124);
    cairo_curve_to(cr, 222, 160, 212, 190, 214, 214);
    cairo_curve_to(cr, 218, 226, 222, 234, 224, 244);
    cairo_line_to(cr, 96, 244);
    cairo_curve_to(cr, 98, 234, 102, 226, 106, 214);
    cairo_curve_to(cr, 108, 190, 98, 160, 88, 124);
    cairo_curve_to(cr, 82, 104, 84, 90, 96, 84);
    cairo_close_path(cr);
    fill_and_outline(cr);
    // spine and shoulder blades
    set_colour(cr, outline, 0.55);
    cairo_set_line_width(cr, 1.2);
    double const dashes[] = { 3.0, 3.0 };
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 160, 90);
    cairo_line_to(cr, 160, 236);
    cairo_stroke(cr);
    // Clears the dash so that the shoulder-blade arcs and any later strokes are solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The path is empty after the stroke, so the arc starts on its own without a line from the
    // spine.
    cairo_arc(cr, 128, 116, 22, 0.25 * pi, 0.95 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, 192, 116, 22, 0.05 * pi, 0.75 * pi);
    cairo_stroke(cr);
}

void draw_thigh(cairo_t* cr)
{
    // shin, beyond the knee
    cairo_move_to(cr, 250, 130);
    cairo_curve_to(cr, 280, 128, 300, 134, 330, 138);
    cairo_line_to(cr, 330, 172);
    cairo_curve_to(cr, 300, 176, 280, 180, 250, 182);
    cairo_close_path(cr);
    fill_and_outline(cr, skin_shade, outline);
    // thigh, from the hip on the left to the knee on the right
    cairo_move_to(cr, -10, 100);
    cairo_curve_to(cr, 60, 96, 180, 112, 252, 128);
    cairo_curve_to(cr, 272, 136, 272, 176, 252, 184);
    cairo_curve_to(cr, 180, 196, 60, 210, -10, 212);
    cairo_close_path(cr);
    fill_and_outline(cr);
    ellipse(cr, 258, 156, 9, 13);
    fill_and_outline(cr, skin_shade, outline, 1.2);
    // the line of the big muscle
    set_colour(cr, outline, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 40, 150);
    cairo_curve_to(cr, 110, 146, 180, 150, 236, 158);
    cairo_stroke(cr);
}

void draw_open_hand(cairo_t* cr)
{
    // forearm from below, palm, four fingers up and the thumb to the left
    capsule(cr, { 162, 250 }, { 160, 214 }, 46, skin, outline);
    capsule(cr, { 118, 190 }, { 100, 150 }, 17, skin, outline); // thumb
    capsule(cr, { 100, 150 }, { 92, 124 }, 15, skin, outline);
    capsule(cr, { 140, 130 }, { 136, 62 }, 17, skin, outline); // index
    capsule(cr, { 160, 128 }, { 160, 52 }, 17, skin, outline); // middle
    capsule(cr, { 180, 130 }, { 184, 60 }, 17, skin, outline); // ring
    capsule(cr, { 198, 138 }, { 208, 80 }, 15, skin, outline); // little
    // The palm is filled with no outline after the fingers, which covers the fingers' outlined
    // inner ends and leaves a seamless join.
    cairo_move_to(cr, 126, 126);
    cairo_curve_to(cr, 160, 118, 196, 122, 206, 136);
    cairo_curve_to(cr, 212, 170, 200, 208, 188, 220);
    cairo_line_to(cr, 136, 220);
    cairo_curve_to(cr, 124, 204, 112, 180, 114, 160);
    cairo_curve_to(cr, 114, 144, 118, 130, 126, 126);
    cairo_close_path(cr);
    set_colour(cr, skin);
    cairo_fill(cr);
    // knuckle creases
    set_colour(cr, outline, 0.5);
    cairo_set_line_width(cr, 1.0);
    // Crease centres are at the index, middle and ring finger x positions.
    for (double x : { 140.0, 160.0, 180.0 }) {
        cairo_move_to(cr, x - 5, 98);
        cairo_line_to(cr, x + 5, 98);
        cairo_stroke(cr);
    }
}

void draw_head(cairo_t* cr)
{
    // shoulders and neck from behind
    cairo_move_to(cr, 40, 250);
    cairo_curve_to(cr, 50, 206, 100, 196, 138, 184);
    cairo_line_to(cr, 140, 150);
    cairo_line_to(cr, 180, 150);
    cairo_line_to(cr, 182, 184);
    cairo_curve_to(cr, 220, 196, 270, 206, 280, 250);
    cairo_close_path(cr);
    fill_and_outline(cr);
    // The ears are drawn before the head, so the head ellipse hides their inner halves.
    ellipse(cr, 110, 108, 7, 14);
    fill_and_outline(cr);
    ellipse(cr, 210, 108, 7, 14);
    fill_and_outline(cr);
    ellipse(cr, 160, 100, 50, 58);
    fill_and_outline(cr, hair, outline);
    set_colour(cr, { 0.52, 0.36, 0.24 });
    cairo_set_line_width(cr, 1.0);
    // Five hair strands, for i = -2 to 2, fan out from the crown and narrow towards the nape.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 160 + i * 14, 50);
        cairo_curve_to(cr, 160 + i * 18, 90, 160 + i * 16, 130, 160 + i * 12, 154);
        cairo_stroke(cr);
    }
}

void draw_abdomen(cairo_t* cr)
{
    cairo_move_to(cr, 92, 38);
    cairo_curve_to(cr, 100, 90, 112, 120, 104, 160);
    cairo_curve_to(cr, 98, 200, 100, 230, 98, 250);
    cairo_line_to(cr, 222, 250);
    cairo_curve_to(cr, 220, 230, 222, 200, 216, 160);
    cairo_curve_to(cr, 208, 120, 220, 90, 228, 38);
    cairo_close_path(cr);
    fill_and_outline(cr);
    set_colour(cr, outline, 0.55);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 114, 96);
    cairo_curve_to(cr, 130, 78, 150, 72, 160, 72);
    cairo_curve_to(cr, 170, 72, 190, 78, 206, 96);
    cairo_stroke(cr);
    // The navel sits at (160, 152), the same centre as the abdomen circle in script_for.
    ellipse(cr, 160, 152, 3.5, 4.5);
    fill_and_outline(cr, skin_shade, outline, 1.2);
}

void draw_face(cairo_t* cr)
{
    // The neck and ears go first; the face ellipse drawn after them covers their joins.
    cairo_rectangle(cr, 136, 190, 48, 60);
    fill_and_outline(cr);
    ellipse(cr, 99, 132, 8, 16);
    fill_and_outline(cr);
    ellipse(cr, 221, 132, 8, 16);
    fill_and_outline(cr);
    ellipse(cr, 160, 130, 62, 78);
    fill_and_outline(cr);
    // hair over the top
    cairo_move_to(cr, 98, 112);
    cairo_curve_to(cr, 94, 50, 226, 50, 222, 112);
    cairo_curve_to(cr, 200, 74, 120, 74, 98, 112);
    cairo_close_path(cr);
    fill_and_outline(cr, hair, outline);
    // eyes, brows, nose, mouth
    set_colour(cr, outline);
    ellipse(cr, 138, 118, 8, 3.5);
    ellipse(cr, 182, 118, 8, 3.5);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, 128, 106);
    cairo_curve_to(cr, 134, 102, 142, 102, 148, 106);
    cairo_move_to(cr, 172, 106);
    cairo_curve_to(cr, 178, 102, 186, 102, 192, 106);
    cairo_move_to(cr, 160, 122);
    cairo_curve_to(cr, 158, 134, 154, 142, 160, 146);
    cairo_move_to(cr, 146, 166);
    cairo_curve_to(cr, 154, 172, 166, 172, 174, 166);
    cairo_stroke(cr);
}

void draw_body(cairo_t* cr, Body body)
{
    // The save and restore keep the round line join and any colour or dash left by a figure from
    // reaching the guides and hands.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (body) {
    case Body::Back:
        draw_back(cr);
        break;
    case Body::Thigh:
        draw_thigh(cr);
        break;
    case Body::Hand:
        draw_open_hand(cr);
        break;
    case Body::Head:
        draw_head(cr);
        break;
    case Body::Abdomen:
        draw_abdomen(cr);
        break;
    case Body::Face:
        draw_face(cr);
        break;
    }
    cairo_restore(cr);
}

Point mirror(Point p)
{
    // Reflects about the vertical centre line of the clip, keeping y.
    return { clip_width - p.x, p.y };
}

void arrow_head(cairo_t* cr, Point tip, double angle, double size)
{
    cairo_move_to(cr, tip.x, tip.y);
    // The two back corners lie `size` behind the tip, 0.45 rad to either side of the direction of
    // travel.
    cairo_line_to(cr, tip.x - size * std::cos(angle - 0.45), tip.y - size * std::sin(angle - 0.45));
    cairo_line_to(cr, tip.x - size * std::cos(angle + 0.45), tip.y - size * std::sin(angle + 0.45));
    cairo_close_path(cr);
    cairo_fill(cr);
}

void trace(cairo_t* cr, const std::vector<Point>& points, std::size_t count, bool mirrored)
{
    // Adds at most `count` points to the current path and strokes nothing; the caller strokes, so
    // it can add more first.
    for (std::size_t i = 0; i < count && i < points.size(); ++i) {
        Point const p = mirrored ? mirror(points[i]) : points[i];
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
}

// Every stroke as a dashed guide with arrowheads; the current one also solid as far as the hand has gone.
void draw_guides(cairo_t* cr, const Script& script, const HandPlace& place)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A second pass over the same strokes draws the reflected copy when the script is mirrored.
    for (int side = 0; side < (script.mirrored ? 2 : 1); ++side) {
        bool const mirrored = side == 1;
        for (std::size_t s = 0; s < script.strokes.size(); ++s) {
            Stroke const& stroke = script.strokes[s];
            bool const current = s == place.stroke;
            double const dashes[] = { 5.0, 4.0 };
            cairo_set_dash(cr, dashes, 2, 0);
            // The stroke now being played is drawn darker (0.85) than the others (0.45).
            set_colour(cr, guide, current ? 0.85 : 0.45);
            cairo_set_line_width(cr, 1.6);
            trace(cr, stroke.points, stroke.points.size(), mirrored);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            for (int a = 1; a <= stroke.arrows; ++a) {
                // Arrowheads sit at fractions 1/n, 2/n, ..., so the last always marks the end of
                // the path; two arrows go at 0.5 and 1.0.
                auto [tip, angle] = point_along(stroke.points, static_cast<double>(a) / stroke.arrows);
                if (mirrored) {
                    tip = mirror(tip);
                    // Reflecting in x turns the direction (dx, dy) into (-dx, dy), whose atan2 is
                    // pi - angle.
                    angle = pi - angle;
                }
                arrow_head(cr, tip, angle, 8.0);
            }
            if (current) {
                // The progress trail takes every sampled point whose cumulative length is at most
                // the distance reached, then a line to the exact hand position, so the trail ends
                // under the hand and not at the last sample.
                auto const lengths = cumulative_lengths(stroke.points);
                double const reached = place.fraction * lengths.back();
                std::size_t count = 1;
                while (count < stroke.points.size() && lengths[count] <= reached)
                    ++count;
                set_colour(cr, guide, 0.35);
                cairo_set_line_width(cr, 5.0);
                trace(cr, stroke.points, count, mirrored);
                Point const end = mirrored ? mirror(place.position) : place.position;
                cairo_line_to(cr, end.x, end.y);
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

// A flat hand, fingers along +x in its own frame, the palm's middle at the origin.
void palm_shape(cairo_t* cr, double alpha)
{
    // Finger pairs give the start, the end and the line width in the hand's own frame; the fifth
    // entry is the thumb.
    struct Finger {
        Point from, to;
        double width;
    };
    constexpr std::array<Finger, 5> fingers { {
        { { 8, -9 }, { 25, -11 }, 6.0 }, { { 9, -3 }, { 28, -3.5 }, 6.5 }, { { 9, 3 }, { 27, 3.5 }, 6.5 },
        { { 8, 9 }, { 23, 11 }, 6.0 }, { { -2, 12 }, { 10, 22 }, 6.5 }, // thumb
    } };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Pass 0 draws everything 3 wider in the outline colour and pass 1 draws it again in skin on
    // top, so every part shows a 1.5 rim.
    for (int pass = 0; pass < 2; ++pass) {
        Colour const colour = pass == 0 ? hand_outline : hand_skin;
        double const extra = pass == 0 ? 3.0 : 0.0;
        set_colour(cr, colour, alpha);
        for (auto const& finger : fingers) {
            cairo_move_to(cr, finger.from.x, finger.from.y);
            cairo_line_to(cr, finger.to.x, finger.to.y);
            cairo_set_line_width(cr, finger.width + extra);
            cairo_stroke(cr);
        }
        // The palm ellipse grows by half the extra width, matching the 1.5 rim that the strokes
        // get.
        ellipse(cr, 0, 0, 14 + extra / 2, 13 + extra / 2);
        cairo_fill(cr);
        // the wrist behind the palm
        cairo_move_to(cr, -12, 0);
        cairo_line_to(cr, -26, 0);
        cairo_set_line_width(cr, 16 + extra);
        cairo_stroke(cr);
    }
}

// A hand with the index finger stretched out, its tip at the origin, pointing along +x.
void fingertip_shape(cairo_t* cr, double alpha)
{
    // Uses the same two-pass outline and skin scheme as palm_shape. The drawing lies at negative
    // x, so the tip is at the origin.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        Colour const colour = pass == 0 ? hand_outline : hand_skin;
        double const extra = pass == 0 ? 3.0 : 0.0;
        set_colour(cr, colour, alpha);
        cairo_move_to(cr, -3, 0);
        cairo_line_to(cr, -28, 0);
        cairo_set_line_width(cr, 6.5 + extra);
        cairo_stroke(cr);
        cairo_move_to(cr, -30, -7);
        cairo_line_to(cr, -22, -12);
        cairo_set_line_width(cr, 6.5 + extra);
        cairo_stroke(cr);
        ellipse(cr, -38, 5, 13 + extra / 2, 11 + extra / 2);
        cairo_fill(cr);
        cairo_move_to(cr, -46, 6);
        cairo_line_to(cr, -62, 10);
        cairo_set_line_width(cr, 15 + extra);
        cairo_stroke(cr);
    }
}

void draw_hand(
    cairo_t* cr, HandStyle style, Point at, double angle, double scale, bool mirrored, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, angle);
    // Negating the y scale after rotating by pi - angle equals reflecting the unmirrored hand in
    // x, so the second hand is an exact mirror image.
    cairo_scale(cr, scale, mirrored ? -scale : scale);
    if (style == HandStyle::Palm)
        palm_shape(cr, alpha);
    else
        fingertip_shape(cr, alpha);
    cairo_restore(cr);
}

void draw_hands(cairo_t* cr, const Script& script, const HandPlace& place, double seconds)
{
    double scale = 1.0;
    if (script.tapping) {
        // lift is 0 at each blow and 1 halfway between. The scale grows to 1.16 at the top so the
        // raised hand looks closer.
        double const lift = std::abs(std::sin(pi * tap_hz * seconds));
        scale = 1.0 + 0.16 * lift;
        // Rings show only near the blow; their alpha falls from 0.6 to 0 as lift rises to 0.35.
        if (lift < 0.35) {
            // the moment of the blow: small rings where the hand meets the back
            set_colour(cr, guide, 0.6 * (1.0 - lift / 0.35));
            cairo_set_line_width(cr, 1.5);
            for (int side = 0; side < (script.mirrored ? 2 : 1); ++side) {
                Point const p = side == 1 ? mirror(place.position) : place.position;
                cairo_new_sub_path(cr);
                // The radius shrinks from 28 to about 25 as the hand lifts.
                cairo_arc(cr, p.x, p.y, 20 + 8 * (1.0 - lift), 0, 2 * pi);
                cairo_stroke(cr);
            }
        }
    }
    // In script_for only PointPressure has a fingertip hand with a fixed angle, so these rings
    // mark that motion alone.
    if (script.hand == HandStyle::Fingertip && script.fixed_angle) {
        // pressure rings spreading from the point
        double const phase = std::fmod(seconds, 1.0);
        set_colour(cr, guide, 0.7 * (1.0 - phase));
        cairo_set_line_width(cr, 1.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, place.position.x, place.position.y, 7 + 14 * phase, 0, 2 * pi);
        cairo_stroke(cr);
    }
    // The hands go after the rings so that they cover the rings' centres.
    draw_hand(cr, script.hand, place.position, place.angle, scale, false, place.alpha);
    if (script.mirrored)
        draw_hand(cr, script.hand, mirror(place.position), pi - place.angle, scale, true, place.alpha);
}

void select_font(cairo_t* cr, double size, cairo_font_weight_t weight)
{
    cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // x_advance is used rather than the ink width, so centring includes the glyphs' side bearings.
    return extents.x_advance;
}

// Uses whatever font was last selected on cr, so callers call select_font first.
void show_centred(cairo_t* cr, const std::string& text, double y)
{
    cairo_move_to(cr, (clip_width - text_width(cr, text)) / 2.0, y);
    cairo_show_text(cr, text.c_str());
}

// The title on a dark band: one line if it fits, shrinking a little first, else two lines.
void draw_caption(cairo_t* cr, std::string_view caption)
{
    cairo_rectangle(cr, 0, 0, clip_width, caption_band_height);
    set_colour(cr, band, 0.92);
    cairo_fill(cr);
    set_colour(cr, band_text);
    std::string const text(caption);
    double const room = clip_width - 16.0;
    // Tries 15, 14, 13 and then 12 points bold. The baseline is the band's middle plus 0.36 of the
    // size; at 15 points that is 19 + 5.4 = 24.4.
    for (double size = 15.0; size >= 12.0; size -= 1.0) {
        select_font(cr, size, CAIRO_FONT_WEIGHT_BOLD);
        if (text_width(cr, text) <= room) {
            show_centred(cr, text, caption_band_height / 2.0 + size * 0.36);
            return;
        }
    }
    select_font(cr, 12.0, CAIRO_FONT_WEIGHT_BOLD);
    // Picks the space nearest the middle of the UTF-8 byte length; with the strict <, a tie keeps
    // the earlier space. Splitting at an ASCII space never cuts a multibyte letter.
    std::size_t best = std::string::npos;
    for (std::size_t pos = text.find(' '); pos != std::string::npos; pos = text.find(' ', pos + 1)) {
        if (best == std::string::npos
            || std::abs(static_cast<double>(pos) - text.size() / 2.0)
                < std::abs(static_cast<double>(best) - text.size() / 2.0))
            best = pos;
    }
    // With no space, the text is drawn on one line at 12 points, whatever its width.
    if (best == std::string::npos) {
        show_centred(cr, text, 24);
        return;
    }
    show_centred(cr, text.substr(0, best), 16);
    show_centred(cr, text.substr(best + 1), 32);
}

std::string lower_case(std::string_view utf8)
{
    // In cp1251 each Cyrillic letter is one byte, so case can be changed byte by byte before
    // converting back to UTF-8.
    std::string cp = platform::utf8_to_cp1251(utf8);
    for (char& c : cp) {
        auto const byte = static_cast<unsigned char>(c);
        // Bytes 0xC0 to 0xDF are the upper-case Cyrillic letters and sit 0x20 below their
        // lower-case forms, as ASCII does; 0xA8 and 0xB8 are the upper- and lower-case forms of Ё.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0xA8)
            c = static_cast<char>(0xB8);
    }
    return platform::cp1251_to_utf8(cp);
}

}

Motion motion_for_subject(std::string_view subject)
{
    std::string const lower = lower_case(subject);
    // The table order decides between matches: a subject with both the abdomen and back stems gets
    // AbdomenClockwise because that row comes first.
    for (auto const& entry : motion_table) {
        for (auto const keyword : entry.keywords) {
            if (!keyword.empty() && lower.find(keyword) != std::string::npos)
                return entry.motion;
        }
    }
    // An empty subject, or one with no known stem, falls back to back stroking.
    return Motion::BackStroking;
}

// The returned views point at string literals in motion_table, so they stay valid after the call.
// A Motion not in the table gives an empty view.
std::string_view commentary_for(Motion motion)
{
    for (auto const& entry : motion_table) {
        if (entry.motion == motion)
            return entry.commentary;
    }
    return {};
}

void draw_technique_frame(cairo_t* cr, Motion motion, std::string_view caption, double seconds)
{
    // The script is rebuilt and the hand placed again on every frame; nothing is cached between
    // frames.
    Script const script = script_for(motion);
    HandPlace const place = place_hand(script, seconds);
    cairo_save(cr);
    // The drawing order is the layer order: body over background, guides over body, hands over
    // guides, and the caption band over everything, hands included.
    draw_background(cr);
    draw_body(cr, script.body);
    draw_guides(cr, script, place);
    draw_hands(cr, script, place, seconds);
    draw_caption(cr, caption);
    cairo_restore(cr);
}

void draw_title_frame(cairo_t* cr, double seconds, double duration)
{
    cairo_save(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(160, 110, 10, 160, 120, 220);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.66, 0.40, 0.22);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.24, 0.12, 0.07);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // Everything fades out during the last 0.45 s of the title card.
    double const fade_out = 1.0 - smoothstep(duration - 0.45, duration, seconds);
    // a hand passing slowly behind the title, as one long stroke
    double const sweep = smoothstep(0.0, duration, seconds);
    cairo_save(cr);
    // Over the whole duration the palm moves from x = 60 to x = 260 on a shallow arch whose top is
    // 20 units higher at the midpoint.
    cairo_translate(cr, 60 + 200 * sweep, 196 - 20 * std::sin(pi * sweep));
    cairo_scale(cr, 1.6, 1.6);
    palm_shape(cr, 0.22 * fade_out);
    cairo_restore(cr);

    // The title fades in between 0.1 and 0.9 s and the subtitle later, between 0.7 and 1.4 s, both
    // scaled by the fade-out.
    double const title_alpha = smoothstep(0.1, 0.9, seconds) * fade_out;
    double const subtitle_alpha = smoothstep(0.7, 1.4, seconds) * fade_out;
    set_colour(cr, band_text, title_alpha);
    select_font(cr, 40.0, CAIRO_FONT_WEIGHT_BOLD);
    show_centred(cr, "Вельмора", 112);
    // The rule under the title grows from the centre to a half-length of 110. It is stroked with
    // the title's colour and alpha, which is still the current source.
    double const rule = 110.0 * smoothstep(0.4, 1.4, seconds);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 160 - rule, 128);
    cairo_line_to(cr, 160 + rule, 128);
    cairo_stroke(cr);
    set_colour(cr, band_text, subtitle_alpha);
    select_font(cr, 17.0, CAIRO_FONT_WEIGHT_NORMAL);
    show_centred(cr, "Энциклопедия массажа", 156);
    cairo_restore(cr);
}

}
