#include "clip_frames.h"

#include "art_emblem.h"
#include "art_figures.h"
#include "art_hands.h"
#include "clip_bodies.h"
#include "clip_masseur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace contentgen::clip {

namespace {

using namespace art;

constexpr double pi = std::numbers::pi;
constexpr double arrow_grow_seconds = 0.6; // a step's arrows draw themselves in this long
constexpr double strip_fade_seconds = 0.35;
constexpr double opening_end = 1.4; // the opening title is gone by then
constexpr double closing_fade_seconds = 0.45;
constexpr int beat_dots = 8;

std::size_t step_at(const LessonTiming& timing, double seconds)
{
    std::size_t step = 0;
    for (std::size_t i = 0; i < timing.step_starts.size(); ++i) {
        if (timing.step_starts[i] <= seconds)
            step = i;
    }
    return step;
}

void draw_paper(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, frame_width, frame_height);
    set_vertical_gradient(
        cr, { 0, 0, frame_width, picture_height }, rgb8(253, 248, 228), rgb8(240, 226, 176));
    cairo_fill(cr);
}

// The first `fraction` of an arrow's path, with its head where it has got to.
void growing_arrow(cairo_t* cr, const std::vector<Pt>& path, double fraction, bool mirror, Rgb color)
{
    auto const count = std::max<std::size_t>(2, static_cast<std::size_t>(std::ceil(fraction * path.size())));
    std::vector<Pt> part(
        path.begin(), path.begin() + static_cast<std::ptrdiff_t>(std::min(count, path.size())));
    if (mirror) {
        for (Pt& p : part)
            p = mirrored(p);
    }
    arrow_through(cr, part, color, 2.6);
}

void draw_forbidden(cairo_t* cr, Box zone)
{
    cairo_save(cr);
    rounded_rect(cr, zone, 6);
    set_color(cr, ink::point, 0.22);
    cairo_fill_preserve(cr);
    set_color(cr, ink::point, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    stroke_line(cr, { zone.x + 8, zone.y + 5 }, { zone.right() - 8, zone.bottom() - 5 });
    stroke_line(cr, { zone.right() - 8, zone.y + 5 }, { zone.x + 8, zone.bottom() - 5 });
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The arrows (and the places not to touch) of the step being spoken, drawing
// themselves as it begins; those of earlier steps are gone, so that each
// step shows only its own movement.
void draw_arrows(
    cairo_t* cr, const Script& script, const LessonTiming& timing, std::size_t step, double seconds)
{
    if (step < script.moves.size()) {
        Move const& move = script.moves[step];
        double const start = timing.step_starts[step];
        double const grow = smoothstep(start, start + arrow_grow_seconds, seconds);
        if (grow <= 0)
            return;
        auto const& arrows = move.arrows.empty() ? move.paths : move.arrows;
        with_alpha(cr, 0.95, [&] {
            for (Box const& zone : move.forbidden)
                draw_forbidden(cr, zone);
            for (auto const& arrow : arrows) {
                growing_arrow(cr, arrow, grow, false, ink::stroke);
                if (move.mirrored)
                    growing_arrow(cr, arrow, grow, true, ink::stroke);
            }
        });
    }
}

// Rings spreading from a fingertip that presses.
void pressure_rings(cairo_t* cr, Pt at, double seconds, double period)
{
    cairo_save(cr);
    for (int ring = 0; ring < 2; ++ring) {
        double const phase = std::fmod(seconds / period + ring * 0.5, 1.0);
        set_color(cr, ink::point, 0.7 * (1.0 - phase));
        cairo_set_line_width(cr, 1.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, 5 + 16 * phase, 0, 2 * pi);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Short rays where a blow lands.
void impact(cairo_t* cr, Pt at, double strength)
{
    cairo_save(cr);
    set_color(cr, ink::second, strength);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int ray = 0; ray < 5; ++ray) {
        double const angle = pi + (ray + 1) * pi / 6;
        stroke_line(cr, { at.x + std::cos(angle) * 14, at.y + std::sin(angle) * 6 + 2 },
            { at.x + std::cos(angle) * 24, at.y + std::sin(angle) * 13 + 2 });
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The elbow between a shoulder and a wrist, bent away from the middle of the frame.
Pt elbow_between(Pt shoulder, Pt wrist, double upper, double fore)
{
    double const dx = wrist.x - shoulder.x;
    double const dy = wrist.y - shoulder.y;
    double const d = std::hypot(dx, dy);
    if (d <= 0)
        return shoulder;
    if (d >= upper + fore)
        return { shoulder.x + dx * upper / (upper + fore), shoulder.y + dy * upper / (upper + fore) };
    double const a = (upper * upper + d * d - fore * fore) / (2 * d);
    double const h = std::sqrt(std::max(0.0, upper * upper - a * a));
    Pt const base { shoulder.x + dx / d * a, shoulder.y + dy / d * a };
    Pt const one { base.x - dy / d * h, base.y + dx / d * h };
    Pt const other { base.x + dy / d * h, base.y - dx / d * h };
    return std::abs(one.x - mirror_axis) > std::abs(other.x - mirror_axis) ? one : other;
}

// The upper arm and the forearm from `shoulder` to `wrist`, added to the
// hand's pieces so that one outline goes round them all.
void add_arm(Pieces& pieces, const Move& move, Pt shoulder, Pt wrist)
{
    double const s = move.hand_scale;
    Pt const elbow = elbow_between(shoulder, wrist, 300 * s, 260 * s);
    pieces.push_back([=](cairo_t* c) { capsule(c, shoulder, 60 * s, elbow, 54 * s); });
    pieces.push_back([=](cairo_t* c) { capsule(c, elbow, 54 * s, wrist, 44 * s); });
}

void draw_open_hand(cairo_t* cr, const Move& move, const HandPose& pose, std::optional<Pt> shoulder)
{
    Pieces pieces;
    if (shoulder)
        add_arm(pieces, move, *shoulder, hand_point(pose, 0, 42));
    for (Piece& piece : hand(pose))
        pieces.push_back(std::move(piece));
    draw_body(cr, pieces);
    hand_details(cr, pose);
}

void draw_palm(cairo_t* cr, const Move& move, const HandPlace& place)
{
    double const forearm = move.shoulder ? 0 : move.forearm;
    with_alpha(cr, place.alpha, [&] {
        draw_open_hand(cr, move,
            { place.position.x, place.position.y, move.hand_scale, place.angle, Thumb::Right, HandFace::Back,
                forearm },
            move.shoulder);
        if (move.mirrored) {
            Pt const p = mirrored(place.position);
            std::optional<Pt> shoulder;
            if (move.shoulder)
                shoulder = mirrored(*move.shoulder);
            draw_open_hand(cr, move,
                { p.x, p.y, move.hand_scale, -place.angle, Thumb::Left, HandFace::Back, forearm }, shoulder);
        }
    });
}

void draw_pointing_with_arm(cairo_t* cr, const Move& move, const HandPose& pose, std::optional<Pt> shoulder)
{
    if (shoulder) {
        Pieces arm;
        add_arm(arm, move, *shoulder, pointing_wrist(pose));
        draw_body(cr, arm);
    }
    draw_pointing_hand(cr, pose);
}

void draw_pointing(cairo_t* cr, const Move& move, const HandPlace& place, double step_seconds)
{
    // Lifted, the hand draws back against the finger's direction.
    double const back = 12 * place.lift;
    auto tip_of = [&](Pt p, double angle) {
        return Pt { p.x - std::sin(angle) * back, p.y + std::cos(angle) * back };
    };
    if (move.rhythm != Rhythm::Glide)
        pressure_rings(
            cr, place.position, step_seconds, move.rhythm == Rhythm::Tap ? move.stroke_seconds : 1.0);
    double const forearm = move.shoulder ? 0 : move.forearm;
    with_alpha(cr, place.alpha, [&] {
        Pt const tip = tip_of(place.position, place.angle);
        draw_pointing_with_arm(cr, move,
            { tip.x, tip.y, move.hand_scale, place.angle, Thumb::Right, HandFace::Back, forearm }, move.shoulder);
        if (move.mirrored) {
            Pt const p = tip_of(mirrored(place.position), -place.angle);
            std::optional<Pt> shoulder;
            if (move.shoulder)
                shoulder = mirrored(*move.shoulder);
            draw_pointing_with_arm(
                cr, move, { p.x, p.y, move.hand_scale, -place.angle, Thumb::Left, HandFace::Back, forearm }, shoulder);
        }
    });
}

// Arcs on either side of a vibrating hand, pulsing with it.
void vibration_marks(cairo_t* cr, Pt at, double seconds)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int ring = 0; ring < 3; ++ring) {
        double const radius = 10 + 6 * ring;
        double const alpha = 0.35 + 0.45 * (0.5 + 0.5 * std::sin(seconds * 2 * pi * 3 - ring));
        set_color(cr, ink::second, alpha);
        cairo_set_line_width(cr, 1.6);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, radius, pi * 0.8, pi * 1.2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x + 34, at.y, radius, -pi * 0.2, pi * 0.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Two hands seen from the side striking in turn, the one striking now and
// the other raised beside it; a flat palm lies on the skin and vibrates.
void draw_strikes(cairo_t* cr, const Move& move, const HandPlace& place, double step_seconds)
{
    Pt const spot = place.position;
    if (move.strike == StrikeShape::Flat) {
        Pt const at { spot.x + place.shaken.x, spot.y + place.shaken.y };
        vibration_marks(cr, { at.x - 20, at.y - 6 }, step_seconds);
        draw_striking_hand(cr, StrikeShape::Flat, at.x, at.y, 0.6);
        return;
    }
    bool const right_strikes = place.stroke % 2 == 1;
    double const striking_y = spot.y - 4 - 40 * place.lift;
    double const resting_y = spot.y - 34 - 10 * (1.0 - place.lift);
    double const left_x = right_strikes ? spot.x - 36 : spot.x;
    double const right_x = right_strikes ? spot.x : spot.x + 36;
    draw_striking_hand(cr, move.strike, left_x, right_strikes ? resting_y : striking_y, 0.6);
    draw_striking_hand(cr, move.strike, right_x, right_strikes ? striking_y : resting_y, 0.6);
    if (place.lift < 0.25)
        impact(cr, spot, 1.0 - place.lift / 0.25);
}

// The muscle lifted between the hands: the skin over it bulges from the
// contour at `at`, its top edge outlined.
void muscle_fold(cairo_t* cr, Pt at, double height)
{
    if (height <= 0.5)
        return;
    cairo_save(cr);
    ellipse(cr, at.x, at.y + 2, 24, height + 2);
    set_color(cr, ink::skin);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y + 2);
    cairo_scale(cr, 24, height + 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, pi * 1.08, pi * 1.92);
    cairo_restore(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Two hands across the muscle, their backs to us, the fingers over its near
// side: they close on it, lift it, squeeze it one way and the other.
void draw_grasp(cairo_t* cr, const Move& move, const HandPlace& place)
{
    Pt const at { place.position.x + place.shaken.x, place.position.y + place.shaken.y };
    double const lift = 11 * place.lift;
    muscle_fold(cr, { at.x, at.y - lift * 0.5 }, lift);
    Pt const push { move.squeeze.x * place.squeeze, move.squeeze.y * place.squeeze };
    double const gap = 22 - 5 * place.grip;
    double const other = move.together ? 1.0 : -1.0;
    Pt const left { at.x - gap + push.x, at.y + 15 - lift + push.y };
    Pt const right { at.x + gap + push.x * other, at.y + 15 - lift + push.y * other };
    // The fingers stay bent round the muscle, closing further as the hands grip.
    double const curl = 0.45 + 0.5 * place.grip;
    draw_hand(cr, { left.x, left.y, move.hand_scale, pi - 0.16, Thumb::Left, HandFace::Back, move.forearm, curl });
    draw_hand(
        cr, { right.x, right.y, move.hand_scale, pi + 0.16, Thumb::Right, HandFace::Back, move.forearm, curl });
    if (std::abs(place.shaken.y) > 0.5) {
        // Lines of the swing above the hands.
        cairo_save(cr);
        set_color(cr, ink::second, 0.8);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double dx : { -gap - 16, gap + 16 }) {
            stroke_line(cr, { at.x + dx, at.y + 4 }, { at.x + dx, at.y + 16 });
            stroke_line(cr, { at.x + dx * 1.2, at.y + 2 }, { at.x + dx * 1.2, at.y + 18 });
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void draw_hands(cairo_t* cr, const Move& move, const HandPlace& place, double step_seconds)
{
    switch (move.hand) {
    case HandKind::Palm:
        draw_palm(cr, move, place);
        break;
    case HandKind::Pointing:
        draw_pointing(cr, move, place, step_seconds);
        break;
    case HandKind::Strikes:
        draw_strikes(cr, move, place, step_seconds);
        break;
    case HandKind::Grasp:
        draw_grasp(cr, move, place);
        break;
    case HandKind::Masseur:
        draw_masseur_at_couch(cr, place.position);
        break;
    }
}

// The rhythm: a dot for each movement of the step, the one under way larger.
void draw_beats(cairo_t* cr, const HandPlace& place)
{
    int const done = place.beat % beat_dots;
    double const phase = place.beat_phase;
    Box const pill { frame_width - 12.0 - beat_dots * 11.0, 8, beat_dots * 11.0 + 6, 16 };
    cairo_save(cr);
    rounded_rect(cr, pill, 8);
    set_color(cr, palette::night, 0.55);
    cairo_fill(cr);
    for (int i = 0; i < beat_dots; ++i) {
        double const cx = pill.x + 8.5 + i * 11.0;
        double radius = 3.0;
        if (i == done)
            radius += 1.8 * (1.0 - smoothstep(0.0, 0.35, phase));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, pill.cy(), radius, 0, 2 * pi);
        if (i <= done) {
            set_color(cr, palette::amber);
            cairo_fill(cr);
        } else {
            set_color(cr, palette::gold_light, 0.6);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// Lines of `text` wrapped to `width`, at the largest size from `size` down
// to `smallest` that needs no more than `max_lines`.
std::pair<std::vector<std::string>, double> fit_lines(cairo_t* cr, std::string_view text, Face face,
    double size, double smallest, double width, std::size_t max_lines)
{
    for (;; size -= 0.5) {
        auto lines = wrap_text(cr, text, face, size, width);
        if (lines.size() <= max_lines || size <= smallest)
            return { lines, size };
    }
}

void draw_strip(
    cairo_t* cr, const Lesson& lesson, const LessonTiming& timing, std::size_t step, double seconds)
{
    Box const band { 0, picture_height, frame_width, frame_height - picture_height };
    cairo_rectangle(cr, band.x, band.y, band.w, band.h);
    set_vertical_gradient(cr, band, palette::umber, palette::night);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, band.y, frame_width, 1.5);
    set_color(cr, palette::gold);
    cairo_fill(cr);

    double const title_size = fit_size(cr, lesson.title, Face::SansBold, 12, 250);
    text_at(cr, lesson.title, 8, band.y + 14, Face::SansBold, title_size, palette::gold_light);
    std::string const count = std::to_string(step + 1) + " из " + std::to_string(lesson.steps.size());
    double const count_width = text_width(cr, count, Face::Sans, 10);
    text_at(cr, count, frame_width - 8 - count_width, band.y + 14, Face::Sans, 10, palette::gold);

    if (step >= lesson.steps.size())
        return;
    auto const [lines, size]
        = fit_lines(cr, lesson.steps[step].strip, Face::Sans, 11, 8.5, frame_width - 16, 2);
    double const alpha
        = smoothstep(timing.step_starts[step], timing.step_starts[step] + strip_fade_seconds, seconds);
    // Named in the capture: a structured binding is not a variable a lambda may
    // capture by reference in C++20 as clang reads it.
    with_alpha(cr, alpha, [&, &lines = lines, size = size] {
        double baseline = lines.size() > 1 ? band.y + 27.5 : band.y + 33;
        for (auto const& line : lines) {
            text_at(cr, line, 8, baseline, Face::Sans, size, palette::white);
            baseline += size * 1.15;
        }
    });
}

void draw_opening(cairo_t* cr, const Lesson& lesson, double seconds)
{
    double const alpha = 1.0 - smoothstep(opening_end - 0.5, opening_end, seconds);
    with_alpha(cr, alpha, [&] {
        cairo_rectangle(cr, 0, 0, frame_width, picture_height);
        set_color(cr, palette::night, 0.72);
        cairo_fill(cr);
        draw_emblem(cr, frame_width / 2.0, 58, 56);
        auto const [lines, size] = fit_lines(cr, lesson.title, Face::SerifBold, 20, 14, frame_width - 30, 2);
        double cy = lines.size() > 1 ? 112 : 122;
        for (auto const& line : lines) {
            text_centered(cr, line, frame_width / 2.0, cy, Face::SerifBold, size, palette::gold_light);
            cy += size * 1.25;
        }
        draw_rule(cr, 70, 250, 150, palette::gold);
    });
}

// The summary: the title and every line of numbers the strip has shown.
void draw_closing(
    cairo_t* cr, const Lesson& lesson, const LessonTiming& timing, const Layer& backdrop, double seconds)
{
    double const alpha
        = smoothstep(timing.closing_start, timing.closing_start + closing_fade_seconds, seconds);
    with_alpha(cr, alpha, [&] {
        backdrop.paint(cr);
        auto const [title_lines, title_size]
            = fit_lines(cr, lesson.title, Face::SerifBold, 16, 12, frame_width - 24, 1);
        text_centered(
            cr, title_lines.front(), frame_width / 2.0, 24, Face::SerifBold, title_size, palette::gold_light);
        draw_rule(cr, 40, 280, 42, palette::gold);
        double baseline = 64;
        for (auto const& step : lesson.steps) {
            auto const lines = wrap_text(cr, step.strip, Face::Sans, 10.5, frame_width - 40);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 20, baseline - 3.5, 2.5, 0, 2 * pi);
            set_color(cr, palette::amber);
            cairo_fill(cr);
            for (auto const& line : lines) {
                text_at(cr, line, 28, baseline, Face::Sans, 10.5, palette::parchment);
                baseline += 12.5;
            }
            baseline += 4;
        }
        draw_emblem(cr, frame_width / 2.0, 212, 36);
    });
}

}

LessonPainter::LessonPainter(const Lesson& lesson, Script script, LessonTiming timing)
    : m_lesson(lesson)
    , m_script(std::move(script))
    , m_timing(std::move(timing))
    , m_closing_backdrop(
          [](cairo_t* cr) { draw_screen_backdrop(cr, frame_width, frame_height); }, frame_width, frame_height)
{
    std::vector<Body> bodies { m_script.body };
    for (Move const& move : m_script.moves)
        bodies.push_back(body_of(m_script, move));
    for (Body const body : bodies) {
        m_stills.try_emplace(body,
            [body](cairo_t* cr) {
                draw_paper(cr);
                draw_clip_body(cr, body);
            },
            frame_width, frame_height);
    }
}

void LessonPainter::draw(cairo_t* cr, double seconds) const
{
    cairo_save(cr);
    std::size_t const step = step_at(m_timing, seconds);
    Body const body = step < m_script.moves.size() ? body_of(m_script, m_script.moves[step]) : m_script.body;
    m_stills.at(body).paint(cr);
    if (step < m_script.moves.size()) {
        Move const& move = m_script.moves[step];
        double const step_seconds = std::max(0.0, seconds - m_timing.step_starts[step]);
        HandPlace const place = place_hand(move, step_seconds);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, frame_width, picture_height);
        cairo_clip(cr);
        draw_arrows(cr, m_script, m_timing, step, seconds);
        draw_hands(cr, move, place, step_seconds);
        cairo_restore(cr);
        draw_beats(cr, place);
    }
    draw_strip(cr, m_lesson, m_timing, step, seconds);
    if (seconds < opening_end)
        draw_opening(cr, m_lesson, seconds);
    if (seconds >= m_timing.closing_start)
        draw_closing(cr, m_lesson, m_timing, m_closing_backdrop, seconds);
    cairo_restore(cr);
}

}
