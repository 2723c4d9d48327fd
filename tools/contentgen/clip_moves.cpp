#include "clip_moves.h"

#include "clip_masseur.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentgen::clip {

namespace {

constexpr double pi = std::numbers::pi;
using art::smoothstep;
using Path = std::vector<Pt>;

// ---- Paths ----------------------------------------------------------------------

Path line_path(Pt a, Pt b, int steps = 24)
{
    Path points;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        points.push_back({ a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f });
    }
    return points;
}

// A smooth curve through the points (Catmull-Rom), sampled finely.
Path curve_path(std::initializer_list<Pt> through, int steps_each = 12)
{
    std::vector<Pt> const p(through);
    auto at = [&](int i) {
        return p[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(p.size()) - 1))];
    };
    Path points { p.front() };
    for (int i = 0; i + 1 < static_cast<int>(p.size()); ++i) {
        Pt const p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int k = 1; k <= steps_each; ++k) {
            double const t = static_cast<double>(k) / steps_each;
            double const t2 = t * t, t3 = t2 * t;
            auto blend = [&](double a, double b, double c, double d) {
                return 0.5
                    * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2
                        + (-a + 3 * b - 3 * c + d) * t3);
            };
            points.push_back({ blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y) });
        }
    }
    return points;
}

// Clockwise on the screen (y grows downwards) from `start_degrees`, `turns` times round.
Path circle_path(Pt centre, double rx, double ry, double start_degrees, double turns, int steps)
{
    Path points;
    for (int i = 0; i <= steps; ++i) {
        double const angle = (start_degrees / 180.0 + 2.0 * turns * i / steps) * pi;
        points.push_back({ centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle) });
    }
    return points;
}

// Small circles while advancing from a to b.
Path spiral_path(Pt a, Pt b, double radius, int loops, int steps)
{
    Path points;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        double const angle = 2.0 * pi * loops * f;
        points.push_back({ a.x + (b.x - a.x) * f + radius * std::sin(angle),
            a.y + (b.y - a.y) * f - radius * (1.0 - std::cos(angle)) });
    }
    return points;
}

// Back and forth across the line from a to b.
Path zigzag_path(Pt a, Pt b, double amplitude, int cycles, int steps)
{
    Path points;
    double const length = std::hypot(b.x - a.x, b.y - a.y);
    double const nx = -(b.y - a.y) / length;
    double const ny = (b.x - a.x) / length;
    for (int i = 0; i <= steps; ++i) {
        double const f = static_cast<double>(i) / steps;
        double const offset = amplitude * std::sin(2.0 * pi * cycles * f);
        points.push_back({ a.x + (b.x - a.x) * f + nx * offset, a.y + (b.y - a.y) * f + ny * offset });
    }
    return points;
}

// Each point `count` times over: a hand that taps one place several times.
Path taps(std::initializer_list<Pt> places, int count)
{
    Path points;
    for (Pt const& p : places)
        points.insert(points.end(), static_cast<std::size_t>(count), p);
    return points;
}

// ---- The scripts -------------------------------------------------------------------------

// The back from behind: torso at (160, 2) scaled 0.64.
Pt back_at(double x, double y)
{
    return { 160 + 0.64 * x, 2 + 0.64 * y };
}

// Flat strokes up the back, the hands round the sides, and the masseur at the
// couch leaning into the stroke.
Script back_stroking()
{
    Script script { Body::Back, {} };
    Move place { { curve_path({ back_at(-24, 250), back_at(-24, 220), back_at(-25, 196) }) }, 2.8 };
    Move along { { curve_path({ back_at(-24, 250), back_at(-24, 160), back_at(-26, 90) }) }, 2.4 };
    Move sides {
        { curve_path({ back_at(-24, 250), back_at(-40, 204), back_at(-52, 150), back_at(-60, 112) }) }, 2.4
    };
    for (Move* move : { &place, &along, &sides }) {
        move->mirrored = true;
        move->hand_scale = 0.25;
        move->forearm = 200;
    }
    Move body_work { { masseur_stroke_path() }, 2.5, Rhythm::Loop, HandKind::Masseur };
    body_work.body = Body::CouchSide;
    body_work.arrows = { curve_path({ { 108, 84 }, { 86, 80 }, { 62, 80 } }) };
    script.moves = { place, along, sides, body_work };
    return script;
}

// The thigh from the side: hip at x 6, knee at x 222, the front of the thigh
// along the top, near y 30 at the hip and y 55 above the knee.
Script rubbing_kneading()
{
    Script script { Body::Thigh, {} };
    Move rubbing { { spiral_path({ 204, 80 }, { 56, 74 }, 9, 6, 180) }, 5.0 };
    rubbing.beats = 6;
    rubbing.hand = HandKind::Pointing;
    rubbing.fixed_angle = pi + 0.5;
    rubbing.forearm = 240;
    // The grip moves from the knee to the groin along the top of the thigh.
    Path const grips { { 186, 52 }, { 158, 46 }, { 130, 41 }, { 102, 36 }, { 74, 32 } };
    Move across { { grips }, 1.15, Rhythm::Knead, HandKind::Grasp };
    across.hand_scale = 0.37;
    across.forearm = 240;
    across.squeeze = { 0, 9 };
    // Across: the hands work against each other, one away, one towards.
    across.arrows = { line_path({ 112, 104 }, { 112, 70 }), line_path({ 150, 70 }, { 150, 104 }) };
    Move along = across;
    along.squeeze = { -9, 0 };
    along.together = true;
    // Along: both hands the same way, from the knee to the groin.
    along.arrows = { line_path({ 200, 128 }, { 70, 122 }) };
    script.moves = { rubbing, across, along };
    return script;
}

// Lying on the front, seen from the side: the back's top line near y 88.
Script percussion()
{
    Script script { Body::ProneSide, {} };
    Move fists { { taps({ { 96, 90 }, { 116, 89 }, { 136, 90 }, { 156, 92 }, { 176, 96 } }, 1) }, 0.34,
        Rhythm::Tap, HandKind::Strikes };
    fists.arrows = { line_path({ 90, 50 }, { 180, 54 }) };
    Move cupped = fists;
    cupped.strike = art::StrikeShape::Cupped;
    cupped.stroke_seconds = 0.4;
    Move edge = fists;
    edge.strike = art::StrikeShape::Edge;
    edge.stroke_seconds = 0.26;
    Move tips = fists;
    tips.strike = art::StrikeShape::Fingertips;
    tips.stroke_seconds = 0.22;
    Move vibration { { taps({ { 124, 89 }, { 150, 91 } }, 1) }, 2.2, Rhythm::Shake, HandKind::Strikes };
    vibration.strike = art::StrikeShape::Flat;
    vibration.shake = 1.4;
    vibration.shake_hz = 7.5;
    vibration.arrows = { line_path({ 104, 48 }, { 150, 52 }) };
    // Not over the kidneys, in the small of the back below the ribs: the
    // fists work on the upper back and move away from them, to the shoulders.
    Move away = fists;
    away.paths = { taps({ { 150, 92 }, { 130, 90 }, { 110, 89 }, { 90, 89 }, { 72, 90 } }, 1) };
    away.arrows = { line_path({ 150, 54 }, { 66, 50 }) };
    away.forbidden = { { 170, 80, 46, 30 } };
    script.moves = { fists, cupped, edge, tips, vibration, away };
    return script;
}

// The back of a left hand: the point between the first and second metacarpals.
constexpr Pt he_gu = he_gu_point;

Script point_pressure()
{
    Script script { Body::Hand, {} };
    Move reach { { line_path({ 246, 40 }, he_gu) }, 3.0 };
    Move turning { { circle_path(he_gu, 3.5, 3.5, 0, 1, 16) }, 0.66, Rhythm::Loop };
    turning.arrows = { circle_path(he_gu, 16, 16, -60, 0.8, 30) };
    Move slow = turning;
    slow.stroke_seconds = 2.2;
    slow.arrows = { line_path({ he_gu.x - 36, he_gu.y - 36 }, { he_gu.x - 9, he_gu.y - 9 }) };
    Move presses { { taps({ he_gu }, 1) }, 0.5, Rhythm::Tap };
    presses.arrows = slow.arrows;
    for (Move* move : { &reach, &turning, &slow, &presses }) {
        move->hand = HandKind::Pointing;
        move->fixed_angle = pi + 0.75;
        move->hand_scale = 0.42;
        move->forearm = 320;
    }
    script.moves = { reach, turning, slow, presses };
    return script;
}

// The back of the head at (160, 70) scaled 0.8, the shoulders below; the
// person's own arms rise from the shoulders, the elbows out to the sides.
Script head_and_neck()
{
    Script script { Body::Head, {} };
    constexpr Pt shoulder { 54, 180 };
    Move combing { { curve_path({ { 134, 22 }, { 130, 60 }, { 132, 108 } }) }, 1.6 };
    combing.fixed_angle = 0.35;
    combing.hand_scale = 0.36;
    Move circles { { spiral_path({ 126, 40 }, { 128, 104 }, 5, 6, 120) }, 3.0 };
    circles.hand = HandKind::Pointing;
    circles.fixed_angle = 0.7;
    circles.hand_scale = 0.38;
    circles.beats = 6;
    // The palm on the back of the neck, the fingers towards the spine.
    Move neck { { curve_path({ { 132, 122 }, { 130, 146 }, { 118, 164 } }) }, 1.8 };
    neck.fixed_angle = pi / 2 - 0.25;
    neck.hand_scale = 0.34;
    for (Move* move : { &combing, &circles, &neck }) {
        move->mirrored = true;
        move->shoulder = shoulder;
    }
    script.moves = { combing, circles, neck };
    return script;
}

// The belly: the navel at (160, 92); the colon's way runs up the patient's
// right (the viewer's left), across and down.
Script abdomen_clockwise()
{
    Script script { Body::Abdomen, {} };
    Path const colon = circle_path({ 160, 94 }, 54, 46, 135, 1, 72);
    Move light { { colon }, 4.0, Rhythm::Loop };
    light.hand_scale = 0.4;
    light.fixed_angle = pi / 2; // from the patient's right side, where the masseur stands
    light.forearm = 720;
    Move clockwise = light;
    clockwise.stroke_seconds = 3.2;
    Move calm = clockwise;
    script.moves = { light, clockwise, calm };
    return script;
}

// The face at (160, 84) scaled 0.78.
Pt face_at(double x, double y)
{
    return { 160 + 0.78 * x, 84 + 0.78 * y };
}

Script face_lines()
{
    Script script { Body::Face, {} };
    Move forehead { { curve_path({ face_at(-4, -44), face_at(-30, -50), face_at(-54, -36) }) }, 1.3 };
    // Round the eye along the bone of the socket, never over the eyeball:
    // under the brow from the nose to the temple, then back along the lower
    // rim from the temple to the nose.
    Move eyes { { curve_path({ face_at(-11, -23), face_at(-27, -29), face_at(-46, -20) }),
                    curve_path({ face_at(-46, -5), face_at(-28, 6), face_at(-10, -1) }) },
        1.3 };
    Move cheeks { { curve_path({ face_at(-12, 18), face_at(-36, 2), face_at(-54, -16) }),
                      curve_path({ face_at(-20, 46), face_at(-40, 30), face_at(-55, 10) }),
                      curve_path({ face_at(-4, 72), face_at(-30, 62), face_at(-52, 28) }) },
        1.4 };
    Move neck { { curve_path({ face_at(-26, 94), face_at(-28, 112), face_at(-30, 132) }) }, 1.3 };
    neck.arrows = { neck.paths.front(), curve_path({ face_at(0, 136), face_at(0, 116), face_at(0, 96) }) };
    Move all = cheeks;
    all.paths.insert(all.paths.begin(), eyes.paths.begin(), eyes.paths.end());
    all.paths.insert(all.paths.begin(), forehead.paths.front());
    all.stroke_seconds = 1.5;
    for (Move* move : { &forehead, &eyes, &cheeks, &neck, &all }) {
        move->mirrored = true;
        move->hand = HandKind::Pointing;
        move->fixed_angle = 1.75;
        move->hand_scale = 0.3;
        move->forearm = 520;
    }
    // Round the eyes the hands come from above the temples, so that neither
    // fingertip nor hand lies over an eye.
    eyes.fixed_angle = 2.5;
    all.arrows = {};
    script.moves = { forehead, eyes, cheeks, neck, all };
    return script;
}

// The thigh from the side as in the kneading clip: quick palms along and
// across, then kneading and shaking with both hands.
Script sports_warm_up()
{
    Script script { Body::Thigh, {} };
    Move along { { line_path({ 200, 66 }, { 56, 60 }), line_path({ 56, 60 }, { 200, 66 }) }, 0.7 };
    along.fixed_angle = pi + 0.9;
    along.hand_scale = 0.36;
    along.forearm = 260;
    along.arrows = { line_path({ 204, 24 }, { 52, 18 }), line_path({ 52, 128 }, { 204, 132 }) };
    Move across { { zigzag_path({ 204, 64 }, { 56, 58 }, 18, 6, 120) }, 2.6 };
    across.fixed_angle = pi;
    across.hand_scale = 0.36;
    across.forearm = 260;
    across.beats = 6;
    Path const grips { { 178, 50 }, { 144, 43 }, { 110, 37 }, { 78, 33 } };
    Move kneading { { grips }, 1.0, Rhythm::Knead, HandKind::Grasp };
    kneading.hand_scale = 0.34;
    kneading.forearm = 240;
    kneading.squeeze = { 0, 7 };
    kneading.arrows = { line_path({ 196, 128 }, { 70, 122 }) };
    // Shaking: held in two places of the middle of the thigh and swung up and down.
    Move shaking { { Path { grips[1], grips[2] } }, 1.6, Rhythm::Shake, HandKind::Grasp };
    shaking.hand_scale = 0.34;
    shaking.forearm = 240;
    shaking.shake = 5;
    shaking.beats = 6;
    shaking.arrows = { line_path({ 127, 112 }, { 127, 92 }), line_path({ 127, 112 }, { 127, 132 }) };
    script.moves = { along, across, kneading, shaking };
    return script;
}

std::vector<double> cumulative_lengths(const std::vector<Pt>& points)
{
    std::vector<double> lengths { 0.0 };
    for (std::size_t i = 1; i < points.size(); ++i)
        lengths.push_back(
            lengths.back() + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    return lengths;
}

}

Script script_for(Motion motion)
{
    switch (motion) {
    case Motion::BackStroking:
        return back_stroking();
    case Motion::RubbingKneading:
        return rubbing_kneading();
    case Motion::Percussion:
        return percussion();
    case Motion::PointPressure:
        return point_pressure();
    case Motion::HeadAndNeck:
        return head_and_neck();
    case Motion::AbdomenClockwise:
        return abdomen_clockwise();
    case Motion::FaceLines:
        return face_lines();
    case Motion::SportsWarmUp:
        return sports_warm_up();
    }
    return back_stroking();
}

std::pair<Pt, double> point_along(const std::vector<Pt>& points, double fraction)
{
    if (points.size() < 2)
        return { points.empty() ? Pt {} : points.front(), 0.0 };
    auto const lengths = cumulative_lengths(points);
    double const target = std::clamp(fraction, 0.0, 1.0) * lengths.back();
    std::size_t i = 1;
    while (i + 1 < points.size() && lengths[i] < target)
        ++i;
    double const span = lengths[i] - lengths[i - 1];
    double const f = span > 0 ? (target - lengths[i - 1]) / span : 0.0;
    Pt const a = points[i - 1];
    Pt const b = points[i];
    return { { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f }, std::atan2(b.y - a.y, b.x - a.x) };
}

HandPlace place_hand(const Move& move, double seconds)
{
    HandPlace place;
    if (move.paths.empty())
        return place;
    double const t = std::max(0.0, seconds);
    place.stroke = static_cast<int>(t / move.stroke_seconds);
    double const phase = std::fmod(t, move.stroke_seconds) / move.stroke_seconds;
    double const beats = move.beats * phase;
    place.beat = place.stroke * move.beats + static_cast<int>(beats);
    place.beat_phase = beats - std::floor(beats);
    std::vector<Pt> const& path = move.paths[static_cast<std::size_t>(place.stroke) % move.paths.size()];
    switch (move.rhythm) {
    case Rhythm::Glide: {
        // Along the path in the first 85% of the stroke, eased at both ends;
        // the hand fades at the end and comes back at the start.
        double const along = smoothstep(0.0, 0.85, phase);
        auto const [position, direction] = point_along(path, along);
        place.position = position;
        place.angle = direction + pi / 2;
        place.along = along;
        place.alpha = 1.0 - smoothstep(0.86, 0.97, phase) + smoothstep(0.97, 1.0, phase);
        if (place.stroke == 0)
            place.alpha = std::max(place.alpha, 1.0 - smoothstep(0.86, 1.0, phase));
        break;
    }
    case Rhythm::Loop: {
        auto const [position, direction] = point_along(path, phase);
        place.position = position;
        place.angle = direction + pi / 2;
        break;
    }
    case Rhythm::Tap: {
        // Each stroke lands on the next point: down fast, up slower.
        std::size_t const index = static_cast<std::size_t>(place.stroke) % path.size();
        place.position = path[index];
        place.lift = phase < 0.3 ? 1.0 - phase / 0.3 : smoothstep(0.3, 1.0, phase);
        break;
    }
    case Rhythm::Knead:
    case Rhythm::Shake: {
        // At each point in turn; at the end of a stroke the open hands slide
        // on to the next one.
        std::size_t const index = static_cast<std::size_t>(place.stroke) % path.size();
        Pt const here = path[index];
        Pt const next = path[(index + 1) % path.size()];
        double const on = index + 1 < path.size() ? smoothstep(0.9, 1.0, phase) : 0.0;
        place.position = { here.x + (next.x - here.x) * on, here.y + (next.y - here.y) * on };
        if (move.rhythm == Rhythm::Knead) {
            // Grasp, lift, squeeze, let go.
            place.grip = smoothstep(0.0, 0.2, phase) * (1.0 - smoothstep(0.8, 0.92, phase));
            place.lift = smoothstep(0.2, 0.4, phase) * (1.0 - smoothstep(0.78, 0.9, phase));
            place.squeeze = phase > 0.42 && phase < 0.8 ? std::sin(pi * (phase - 0.42) / 0.38) : 0.0;
        } else {
            double const hold = smoothstep(0.0, 0.12, phase) * (1.0 - smoothstep(0.82, 0.9, phase));
            place.grip = hold;
            place.lift = 0.4 * hold;
            place.shaken = { 0, move.shake * hold * std::sin(2.0 * pi * move.shake_hz * t) };
        }
        break;
    }
    }
    if (move.fixed_angle)
        place.angle = *move.fixed_angle;
    return place;
}

Pt mirrored(Pt p)
{
    return { 2 * mirror_axis - p.x, p.y };
}

}
