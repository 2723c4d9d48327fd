#include "art_figures.h"

#include "art_feet.h"
#include "art_hands.h"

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

// A hand hanging at the end of a torso's forearm, palm forwards, the thumb
// outwards; `side` -1 is the arm on the viewer's left.
HandPose torso_hand(double cx, double top, double s, double side, HandFace face)
{
    Place const at { cx, top, s };
    Pt const elbow = at(side * 75, 180);
    Pt const wrist = at(side * 79, 248);
    double const angle = std::atan2(wrist.x - elbow.x, -(wrist.y - elbow.y));
    double const scale = 0.4 * s;
    // The middle of the palm lies beyond the wrist along the fingers.
    Pt const centre { wrist.x + std::sin(angle) * 42 * scale, wrist.y - std::cos(angle) * 42 * scale };
    return { centre.x, centre.y, scale, angle, side < 0 ? Thumb::Right : Thumb::Left, face, 0 };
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
        for (Piece& piece : hand(torso_hand(cx, top, s, side, HandFace::Back)))
            pieces.push_back(std::move(piece));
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
    for (double side : { -1.0, 1.0 })
        hand_details(cr, torso_hand(cx, top, s, side, HandFace::Back));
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
    for (double side : { -1.0, 1.0 })
        hand_details(cr, torso_hand(cx, top, s, side, HandFace::Palm));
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
    std::array<Pt, 20> const leg { {
        { -12, 98 },
        { 16, 74 },
        { 80, 72 },
        { 160, 84 },
        { 236, 100 },
        { 274, 108 },
        { 292, 102 },
        { 312, 110 },
        { 360, 120 },
        { 432, 128 },
        { 432, 172 },
        { 362, 178 },
        { 330, 186 },
        { 300, 180 },
        { 254, 186 },
        { 160, 196 },
        { 84, 204 },
        { 34, 208 },
        { 4, 200 },
        { -12, 170 },
    } };
    return { smooth_piece(at, leg) };
}

void thigh_side_details(cairo_t* cr, const Place& at)
{
    cairo_save(cr);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The kneecap, the crease behind the knee, the edge of the shin bone.
    ellipse(cr, at(292, 116).x, at(292, 116).y, at(13), at(10));
    stroke_curve(cr, at(292, 172), at(300, 168), at(310, 174));
    stroke_curve(cr, at(318, 122), at(370, 128), at(430, 134));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- Standing figure ----------------------------------------------------------------------

namespace {

// The hand of a standing figure's arm, hanging palm forwards with the thumb
// outwards (`side` -1: the arm on the viewer's left).
HandPose standing_hand(const Place& at, double side, FigureView view)
{
    Pt const elbow = at(side * 34, 95);
    Pt const wrist = at(side * 41, 136);
    double const angle = std::atan2(wrist.x - elbow.x, -(wrist.y - elbow.y));
    double const scale = 0.21 * at.s;
    Pt const centre { wrist.x + std::sin(angle) * 42 * scale, wrist.y - std::cos(angle) * 42 * scale };
    // Seen from behind the figure's right arm is on the viewer's right, but
    // the thumb is outwards all the same.
    return { centre.x, centre.y, scale, angle, side < 0 ? Thumb::Right : Thumb::Left,
        view == FigureView::Front ? HandFace::Palm : HandFace::Back, 0 };
}

FootPose standing_foot(const Place& at, double side, FigureView view)
{
    Pt const ankle = at(side * 9, 232);
    // Seen from the front the big toe is towards the middle; from behind too.
    return { ankle.x, ankle.y, 0.28 * at.s, 0, view == FigureView::Front ? FootView::Front : FootView::Back,
        side < 0 ? Toes::Right : Toes::Left };
}

}

Pieces standing_figure(double cx, double top, double s, FigureView view)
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
        { -17, 98 },
        { -25, 114 },
        { -27, 126 },
        { -6, 136 },
        { 6, 136 },
        { 27, 126 },
        { 25, 114 },
        { 17, 98 },
        { 21, 80 },
        { 22, 62 },
        { 28, 50 },
        { 24, 42 },
        { 7, 36 },
    } };
    pieces.push_back(smooth_piece(at, body));
    for (double side : { -1.0, 1.0 }) {
        pieces.push_back(capsule_piece(at(side * 24, 48), at(12), at(side * 34, 95), at(10)));
        pieces.push_back(capsule_piece(at(side * 34, 95), at(10), at(side * 41, 136), at(7.5)));
        for (Piece& piece : hand(standing_hand(at, side, view)))
            pieces.push_back(std::move(piece));
        // The leg: the thigh, the knee, the calf swelling below it, the ankle.
        std::array<Pt, 16> leg { {
            { 26, 118 },
            { 26, 140 },
            { 23, 164 },
            { 19, 180 },
            { 20, 196 },
            { 17, 214 },
            { 13, 228 },
            { 13, 236 },
            { 5, 236 },
            { 4, 228 },
            { 3, 214 },
            { 4, 198 },
            { 5, 182 },
            { 4, 164 },
            { 1.5, 140 },
            { 2, 120 },
        } };
        for (Pt& p : leg)
            p.x *= side;
        pieces.push_back(smooth_piece(at, leg));
        for (Piece& piece : foot(standing_foot(at, side, view)))
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

void standing_figure_details(cairo_t* cr, double cx, double top, double s, FigureView view)
{
    Place const at { cx, top, s };
    cairo_save(cr);
    // The hair, over the whole head from behind.
    cairo_save(cr);
    ellipse(cr, at(0, 17).x, at(0, 17).y, at(13), at(17));
    cairo_clip(cr);
    if (view == FigureView::Back) {
        cairo_rectangle(cr, at(-14, 0).x, at(0, -1).y, at(28), at(28));
    } else {
        cairo_move_to(cr, at(-14, -1).x, at(-14, -1).y);
        cairo_line_to(cr, at(14, -1).x, at(14, -1).y);
        cairo_line_to(cr, at(14, 13).x, at(14, 13).y);
        cairo_curve_to(cr, at(8, 5).x, at(8, 5).y, at(-8, 5).x, at(-8, 5).y, at(-14, 13).x, at(-14, 13).y);
        cairo_close_path(cr);
    }
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : { -1.0, 1.0 }) {
        if (view == FigureView::Front) {
            stroke_curve(cr, at(side * 16, 114), at(side * 10, 128), at(side * 3, 138)); // the groin
            stroke_curve(cr, at(side * 8, 178), at(side * 12, 184), at(side * 16, 178)); // the kneecap
            stroke_curve(cr, at(side * 8, 186), at(side * 12, 180), at(side * 16, 186));
        } else {
            stroke_curve(cr, at(side * 2, 136), at(side * 14, 142), at(side * 24, 134)); // the buttock's fold
            stroke_curve(cr, at(side * 7, 184), at(side * 12, 187), at(side * 18, 184)); // behind the knee
            stroke_curve(cr, at(side * 30, 92), at(side * 34, 96), at(side * 38, 92)); // the elbow
        }
    }
    if (view == FigureView::Back)
        stroke_line(cr, at(0, 40), at(0, 120));
    cairo_stroke(cr);
    cairo_restore(cr);
    for (double side : { -1.0, 1.0 }) {
        hand_details(cr, standing_hand(at, side, view));
        foot_details(cr, standing_foot(at, side, view));
    }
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

namespace {

// Attached to a context by words_written: the words its drawing writes.
cairo_user_data_key_t const written_words_key {};

void record_word(cairo_t* cr, std::string_view utf8, Box box)
{
    auto* words = static_cast<std::vector<WrittenWord>*>(cairo_get_user_data(cr, &written_words_key));
    if (words)
        words->push_back({ std::string(utf8), box });
}

}

std::vector<WrittenWord> words_written(const std::function<void(cairo_t*)>& draw)
{
    std::vector<WrittenWord> words;
    Canvas const scratch(400, 300);
    cairo_set_user_data(scratch.cr(), &written_words_key, &words, nullptr);
    draw(scratch.cr());
    cairo_set_user_data(scratch.cr(), &written_words_key, nullptr, nullptr);
    return words;
}

void note(cairo_t* cr, std::string_view utf8, double x, double baseline, Side side, double size, Rgb color)
{
    double const width = text_width(cr, utf8, Face::Sans, size);
    // Kept inside the paper whatever the caller asked.
    double const left = std::clamp(side == Side::Right ? x - width : x, 8.0, std::max(8.0, 392 - width));
    // The box from the top of the capitals to the bottom of the descenders.
    record_word(cr, utf8, { left, baseline - 0.75 * size, width, 0.98 * size });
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

void leader(cairo_t* cr, Pt from, Pt to)
{
    cairo_save(cr);
    set_color(cr, ink::text, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void label(cairo_t* cr, std::string_view utf8, Pt target, Pt text_at_point, Side side, double size)
{
    leader(cr, target, text_at_point);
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

    CaptionLayout const layout = caption_layout(cr, utf8);
    double const line_height = layout.size * 1.25;
    double const first = 277 - (static_cast<double>(layout.lines.size()) - 1) * line_height / 2;
    for (std::size_t i = 0; i < layout.lines.size() && i < 2; ++i)
        text_centered(cr, layout.lines[i], 200, first + static_cast<double>(i) * line_height, Face::SansBold,
            layout.size, ink::text);
}

CaptionLayout caption_layout(cairo_t* cr, std::string_view utf8)
{
    // The words over one or two lines that fit the width, as large as they go.
    double const max_width = 380;
    for (double size = 14;; size -= 0.5) {
        auto lines = wrap_text(cr, utf8, Face::SansBold, size, max_width);
        bool const fits = std::all_of(lines.begin(), lines.end(),
            [&](const std::string& line) { return text_width(cr, line, Face::SansBold, size) <= max_width; });
        if ((lines.size() <= 2 && fits) || size <= 8)
            return { size, std::move(lines) };
    }
}

std::vector<std::string> caption_lines(std::string_view utf8)
{
    SurfaceHandle const surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300));
    ContextHandle const cr(cairo_create(surface.get()));
    return caption_layout(cr.get(), utf8).lines;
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
