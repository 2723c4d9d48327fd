// The illustrations of reflex zones and special kinds of massage.

#include "art_pictures.h"

#include "art_common.h"
#include "art_figures.h"
#include "art_hands.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

constexpr double pi = std::numbers::pi;

// A glass cup on the skin seen from above: its rim, the skin drawn up into
// it, the glass's dome with a highlight.
void draw_cup(cairo_t* cr, Pt centre)
{
    double const x = centre.x;
    double const y = centre.y;
    ellipse(cr, x, y, 15, 15);
    set_color(cr, rgb8(150, 200, 230), 0.55);
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(40, 90, 130));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    ellipse(cr, x, y, 10, 10);
    set_color(cr, rgb8(214, 96, 84), 0.55);
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(40, 90, 130), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - 3, y - 3, 9, pi * 1.05, pi * 1.45);
    set_color(cr, palette::white, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}

// ---- Zones and special kinds of massage ---------------------------------------------------------

void draw_segments(cairo_t* cr)
{
    Place const at { 150, 8, 0.85 };
    Pieces const body = torso(at.ox, at.oy, at.s);
    draw_body(cr, body);
    torso_back_details(cr, at.ox, at.oy, at.s);
    struct Band {
        double top;
        double bottom;
        Rgb color;
        std::string_view name;
    };
    std::array<Band, 4> const bands { {
        { 46, 68, rgb8(90, 140, 210), "шейные C3–C7" },
        { 68, 200, rgb8(230, 120, 60), "грудные Th1–Th12" },
        { 200, 252, rgb8(120, 180, 90), "поясничные L1–L5" },
        { 252, 292, rgb8(180, 110, 190), "крестцовые S1–S5" },
    } };
    for (Band const& band : bands) {
        cairo_save(cr);
        Pt const top_left = at(-90, band.top);
        Pt const bottom_right = at(90, band.bottom);
        cairo_rectangle(cr, top_left.x, top_left.y, bottom_right.x - top_left.x, bottom_right.y - top_left.y);
        cairo_clip(cr);
        cairo_new_path(cr);
        // Only the trunk, not the arms.
        cairo_rectangle(cr, at(-52, 0).x, 0, at(104), 300);
        cairo_clip(cr);
        for (Piece const& piece : body) {
            piece(cr);
            set_color(cr, band.color, 0.35);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        double const mid = at(0, (band.top + band.bottom) / 2).y;
        // Brackets beyond the hands.
        cairo_move_to(cr, at(104, 0).x, at(0, band.top).y + 1);
        cairo_line_to(cr, at(110, 0).x, at(0, band.top).y + 1);
        cairo_line_to(cr, at(110, 0).x, at(0, band.bottom).y - 1);
        cairo_line_to(cr, at(104, 0).x, at(0, band.bottom).y - 1);
        set_color(cr, band.color);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        note(cr, band.name, at(116, 0).x, mid + 4, Side::Left, 12);
    }
}

namespace {

// A baby's small fist with its thumb.
void baby_fist(cairo_t* cr, Pt at, double angle)
{
    HandPose const pose { at.x, at.y, 0.11, angle, Thumb::Left, HandFace::Back, 0 };
    Pieces fist;
    fist.push_back([=](cairo_t* c) { ellipse(c, at.x, at.y, 7, 6.5); });
    Pt const base = hand_point(pose, -30, 20);
    Pt const tip = hand_point(pose, -44, -22);
    fist.push_back([=](cairo_t* c) { capsule(c, base, 5, tip, 4); });
    draw_body(cr, fist);
}

// Lying on the back, seen from above, the head at the top: arms bent up,
// legs drawn up to the sides.
void baby_on_back(cairo_t* cr, double cx)
{
    Pieces baby;
    for (double side : { -1.0, 1.0 }) {
        baby.push_back([=](cairo_t* c) {
            capsule(c, { cx + side * 24, 98 }, 15, { cx + side * 48, 116 }, 12);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { cx + side * 48, 116 }, 12, { cx + side * 50, 90 }, 10);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { cx + side * 16, 156 }, 22, { cx + side * 44, 178 }, 17);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { cx + side * 44, 178 }, 15, { cx + side * 24, 202 }, 12);
        });
        baby.push_back([=](cairo_t* c) { ellipse(c, cx + side * 18, 204, 9, 6); });
        baby.push_back([=](cairo_t* c) { ellipse(c, cx + side * 25, 60, 5, 7); });
    }
    baby.push_back([=](cairo_t* c) { ellipse(c, cx, 128, 32, 40); });
    baby.push_back([=](cairo_t* c) { ellipse(c, cx, 60, 25, 26); });
    draw_body(cr, baby);
    baby_fist(cr, { cx - 50, 86 }, 0.3);
    baby_fist(cr, { cx + 50, 86 }, -0.3);
    // The face: closed eyes, nose, mouth and a curl of hair.
    cairo_save(cr);
    set_color(cr, ink::detail);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : { -1.0, 1.0 })
        stroke_curve(cr, { cx + side * 14, 60 }, { cx + side * 9, 64 }, { cx + side * 4, 60 });
    stroke_curve(cr, { cx - 5, 74 }, { cx, 78 }, { cx + 5, 74 });
    stroke_curve(cr, { cx - 2, 66 }, { cx, 69 }, { cx + 2, 66 });
    cairo_stroke(cr);
    set_color(cr, ink::hair);
    cairo_set_line_width(cr, 2.2);
    stroke_curve(cr, { cx - 8, 38 }, { cx + 4, 28 }, { cx + 6, 40 });
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Lying on the tummy, seen from the side, the head raised on the forearms.
void baby_on_tummy(cairo_t* cr)
{
    Pieces baby;
    baby.push_back([](cairo_t* c) { capsule(c, { 340, 164 }, 22, { 372, 176 }, 16); }); // thigh
    baby.push_back([](cairo_t* c) { capsule(c, { 372, 176 }, 14, { 388, 160 }, 11); }); // shin, foot up
    baby.push_back([](cairo_t* c) { ellipse(c, 296, 160, 54, 20); }); // body
    baby.push_back([](cairo_t* c) { capsule(c, { 256, 146 }, 22, { 246, 130 }, 20); }); // neck
    baby.push_back([](cairo_t* c) { ellipse(c, 238, 118, 24, 23); }); // head
    draw_body(cr, baby);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 262, 150 }, 15, { 256, 174 }, 12); });
    arm.push_back([](cairo_t* c) { capsule(c, { 256, 174 }, 12, { 228, 176 }, 10); });
    draw_body(cr, arm);
    baby_fist(cr, { 224, 175 }, -pi / 2);
    cairo_save(cr);
    // Hair over the back of the head, the ear, an open eye looking ahead.
    ellipse(cr, 238, 118, 24, 23);
    cairo_clip(cr);
    cairo_move_to(cr, 226, 90);
    cairo_curve_to(cr, 250, 92, 262, 106, 264, 130);
    cairo_line_to(cr, 270, 90);
    cairo_close_path(cr);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    ellipse(cr, 246, 120, 4.5, 6);
    set_color(cr, ink::skin);
    cairo_fill_preserve(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    ellipse(cr, 224, 116, 2.6, 2.8);
    set_color(cr, ink::text);
    cairo_fill(cr);
    set_color(cr, ink::detail);
    stroke_curve(cr, { 216, 130 }, { 220, 133 }, { 225, 131 });
    cairo_stroke(cr);
}

}

// Two pictures of the infant complex: the tummy stroked clockwise with the
// palm, and the baby laid on its tummy.
void draw_child(cairo_t* cr)
{
    rounded_rect(cr, { 12, 24, 182, 196 }, 14);
    set_color(cr, rgb8(200, 220, 236));
    cairo_fill(cr);
    rounded_rect(cr, { 206, 178, 186, 10 }, 4);
    set_color(cr, rgb8(160, 190, 214));
    cairo_fill(cr);
    text_centered(cr, "поглаживание живота", 103, 14, Face::SansBold, 11.5, ink::text);
    text_centered(cr, "выкладывание на живот", 299, 14, Face::SansBold, 11.5, ink::text);

    baby_on_back(cr, 103);
    HandPose hand_pose { 116, 128, 0.4, -1.0, Thumb::Left, HandFace::Back, 150 };
    draw_hand(cr, hand_pose);
    std::vector<Pt> circle;
    for (int i = 0; i <= 24; ++i) {
        double const angle = -pi / 2 + i * (1.75 * pi / 24);
        circle.push_back({ 103 + 40 * std::cos(angle), 128 + 44 * std::sin(angle) });
    }
    arrow_through(cr, circle, ink::stroke, 2.4);

    baby_on_tummy(cr);
    arrow_through(cr, { { 212, 96 }, { 214, 70 } }, ink::second, 2.2);
    note(cr, "голову поднимает сам", 222, 70, Side::Left, 10.5, ink::second);
}

// The cup starts beside the spine level with the lower tips of the shoulder
// blades, goes up along the spine to the shoulders and back, then out from
// the spine to the armpits. The spine and the kidneys are left alone.
void draw_cupping(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    // Where the cup never goes: over the spine and the kidneys.
    cairo_save(cr);
    Pt const spine_top = at(-5, 62);
    cairo_rectangle(cr, spine_top.x, spine_top.y, at(10), at(226));
    for (double side : { -1.0, 1.0 })
        rounded_rect(cr, { at(side < 0 ? -40 : 8, 0).x, at(0, 202).y, at(32), at(44) }, 6);
    set_color(cr, ink::point, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double side : { -1.0, 1.0 }) {
        arrow_through(cr, { at(side * 16, 160), at(side * 17, 118), at(side * 17, 76) }, ink::stroke, 2.6);
        for (double y : { 104.0, 130.0, 156.0 })
            arrow_through(cr, { at(side * 26, y), at(side * 42, y - 8), at(side * 57, y - 22) }, ink::second, 2.2);
    }
    // Where the cup goes on: beside the spine, level with the lower tips of
    // the shoulder blades.
    draw_cup(cr, at(-16, 142));
    label(cr, "банка", at(-34, 142), { 100, 150 }, Side::Left);
    label(cr, "почки", at(28, 222), { 300, 190 }, Side::Right);
    note(cr, "вдоль позвоночника", 14, 30, Side::Left, 11, ink::stroke);
    note(cr, "снизу вверх и обратно", 14, 45, Side::Left, 11, ink::stroke);
    note(cr, "от позвоночника в стороны,", 388, 30, Side::Right, 11, ink::second);
    note(cr, "к подмышечным впадинам", 388, 45, Side::Right, 11, ink::second);
    note(cr, "на позвоночник", 388, 214, Side::Right, 11, ink::point);
    note(cr, "и почки банку", 388, 228, Side::Right, 11, ink::point);
    note(cr, "не ставят", 388, 242, Side::Right, 11, ink::point);
}

// The athlete lies on the back, seen from above, the head off to the left;
// the masseur stands at the near side and rubs the near thigh with both
// palms, one along it and one across.
void draw_sport_rubbing(cairo_t* cr)
{
    rounded_rect(cr, { -10, 40, 420, 164 }, 10);
    set_color(cr, rgb8(196, 214, 226));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 4, 44, 392, 156);
    cairo_clip(cr);
    cairo_translate(cr, -262, 122);
    cairo_rotate(cr, -pi / 2);
    double const s = 2.5;
    draw_body(cr, standing_figure(0, 0, s, FigureView::Front));
    standing_figure_details(cr, 0, 0, s, FigureView::Front);
    // Sports shorts over the hips.
    std::array<Pt, 8> const shorts { { { -30 * s, 100 * s }, { 30 * s, 100 * s }, { 29 * s, 126 * s },
        { 27 * s, 138 * s }, { 4 * s, 142 * s }, { 0, 136 * s }, { -4 * s, 142 * s }, { -27 * s, 138 * s } } };
    smooth_path(cr, shorts, true);
    set_color(cr, rgb8(60, 90, 150));
    cairo_fill_preserve(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The masseur's palms on the near thigh, their backs to us.
    draw_hand(cr, { 116, 162, 0.46, -0.45, Thumb::Right, HandFace::Back, 300 });
    draw_hand(cr, { 180, 160, 0.46, 0.05, Thumb::Left, HandFace::Back, 300 });
    // On the near thigh, from the hip to the knee: along it, over the palms,
    // and across it, between them.
    arrow_through(cr, { { 196, 142 }, { 98, 142 } }, ink::stroke, 2.6);
    arrow_through(cr, { { 98, 153 }, { 196, 153 } }, ink::stroke, 2.6);
    arrow_through(cr, { { 143, 182 }, { 143, 128 } }, ink::second, 2.4);
    arrow_through(cr, { { 154, 128 }, { 154, 182 } }, ink::second, 2.4);
    note(cr, "энергично, ладонями, вдоль и поперёк бедра", 14, 28, Side::Left, 12, ink::stroke);
}

// Both thumbs press on a pair of points beside the spine; the palms rest on
// the back, fingers spread to the sides.
void draw_shiatsu(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    for (double y = 80; y <= 240; y += 20) {
        point_mark(cr, at(-14, y), 3);
        point_mark(cr, at(14, y), 3);
    }
    for (double side : { -1.0, 1.0 }) {
        Pt const point = at(side * 14, 140);
        HandPose pose { 0, 0, 0.4, side * 0.12, side < 0 ? Thumb::Right : Thumb::Left, HandFace::Back, 190 };
        Pt const tip = thumb_tip_of(pose);
        pose.cx = point.x - tip.x;
        pose.cy = point.y - tip.y;
        draw_hand(cr, pose);
        arrow_through(cr, { { point.x + side * 26, point.y - 40 }, { point.x + side * 6, point.y - 10 } },
            ink::stroke, 2.4);
    }
    note(cr, "точки вдоль", 14, 36, Side::Left, 12, ink::point);
    note(cr, "позвоночника", 14, 52, Side::Left, 12, ink::point);
}

}
