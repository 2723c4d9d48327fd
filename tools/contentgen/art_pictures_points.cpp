// The illustrations of points, self-massage, the abdomen and the eyes.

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

}

// ---- Points -------------------------------------------------------------------------------

void draw_head_points(cairo_t* cr)
{
    Place const back { 108, 100, 0.95 };
    draw_body(cr, head_back(back.ox, back.oy, back.s));
    head_back_details(cr, back.ox, back.oy, back.s);
    Place const front { 300, 110, 0.78 };
    draw_body(cr, face_front(front.ox, front.oy, front.s));
    face_front_details(cr, front.ox, front.oy, front.s);
    named_point(cr, "бай-хуэй", back(0, -64), { 190, 26 }, Side::Right);
    named_point(cr, "фэн-чи", back(-24, 48), { 60, 196 }, Side::Left);
    named_point(cr, "фэн-фу", back(0, 46), { 190, 150 }, Side::Right);
    named_point(cr, "тянь-чжу", back(20, 66), { 190, 190 }, Side::Right);
    named_point(cr, "тай-ян", front(58, -16), { 362, 200 }, Side::Right);
    named_point(cr, "инь-тан", front(0, -24), { 330, 24 }, Side::Right);
}

void draw_face_points(cairo_t* cr)
{
    Place const at { 200, 118, 1.05 };
    draw_body(cr, face_front(at.ox, at.oy, at.s));
    face_front_details(cr, at.ox, at.oy, at.s);
    named_point(cr, "инь-тан", at(0, -28), { 300, 20 }, Side::Right);
    named_point(cr, "цзань-чжу", at(-10, -27), { 100, 24 }, Side::Left);
    named_point(cr, "тай-ян", at(-56, -18), { 96, 70 }, Side::Left);
    named_point(cr, "сы-бай", at(26, 4), { 318, 96 }, Side::Right);
    named_point(cr, "ин-сян", at(-14, 24), { 92, 128 }, Side::Left);
    named_point(cr, "жэнь-чжун", at(0, 36), { 318, 150 }, Side::Right);
    named_point(cr, "цзя-чэ", at(-46, 52), { 92, 186 }, Side::Left);
    named_point(cr, "чэн-цзян", at(0, 62), { 318, 206 }, Side::Right);
}

// The same left hand from the palm and from the back, so that each point
// is drawn on the side of the hand where it lies.
void draw_hand_points(cairo_t* cr)
{
    HandPose const palm { 110, 104, 0.8, 0, Thumb::Left, HandFace::Palm, 128 };
    HandPose const back { 290, 104, 0.8, 0, Thumb::Right, HandFace::Back, 128 };
    draw_hand(cr, palm);
    draw_hand(cr, back);
    text_centered(cr, "ладонная сторона", palm.cx, 14, Face::SansBold, 11.5, ink::text);
    text_centered(cr, "тыльная сторона", back.cx, 14, Face::SansBold, 11.5, ink::text);
    named_point(cr, "лао-гун", hand_point(palm, -12, 4), { 178, 70 }, Side::Right);
    named_point(cr, "нэй-гуань", hand_point(palm, 0, 90), { 178, 160 }, Side::Right);
    named_point(cr, "хэ-гу", hand_point(back, -25, 8), { 360, 50 }, Side::Right);
    named_point(cr, "ян-си", hand_point(back, -22, 46), { 360, 150 }, Side::Right);
}

void draw_leg_points(cairo_t* cr)
{
    Pieces leg;
    leg.push_back([](cairo_t* c) { capsule(c, { 196, -10 }, 64, { 200, 28 }, 58); });
    leg.push_back([](cairo_t* c) { capsule(c, { 200, 28 }, 56, { 208, 186 }, 30); });
    leg.push_back([](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, 196, 78);
        cairo_rotate(c, -0.08);
        ellipse(c, 0, 0, 27, 46);
        cairo_restore(c);
    });
    leg.push_back([](cairo_t* c) { ellipse(c, 202, 206, 24, 22); });
    leg.push_back([](cairo_t* c) { capsule(c, { 208, 210 }, 36, { 320, 228 }, 22); });
    leg.push_back([](cairo_t* c) { capsule(c, { 300, 226 }, 24, { 334, 232 }, 16); });
    draw_body(cr, leg);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.2);
    ellipse(cr, 214, 196, 6, 7);
    cairo_stroke(cr);
    named_point(cr, "цзу-сань-ли", { 222, 52 }, { 300, 44 }, Side::Right);
    named_point(cr, "сань-инь-цзяо", { 196, 152 }, { 120, 140 }, Side::Left);
    named_point(cr, "кунь-лунь", { 192, 200 }, { 120, 196 }, Side::Left);
    named_point(cr, "тай-чун", { 286, 216 }, { 320, 180 }, Side::Right);
    named_point(cr, "юн-цюань", { 262, 238 }, { 170, 246 }, Side::Left);
    note(cr, "голень и стопа,", 14, 30, Side::Left);
    note(cr, "вид сбоку", 14, 44, Side::Left);
}

void draw_trunk_points(cairo_t* cr)
{
    Place const back { 130, 24, 0.76 };
    Place const front { 276, 24, 0.76 };
    draw_body(cr, torso(back.ox, back.oy, back.s));
    torso_back_details(cr, back.ox, back.oy, back.s);
    draw_body(cr, torso(front.ox, front.oy, front.s));
    torso_front_details(cr, front.ox, front.oy, front.s);
    text_centered(cr, "спина", back.ox, 14, Face::SansBold, 12, ink::text);
    text_centered(cr, "грудь", front.ox, 14, Face::SansBold, 12, ink::text);
    named_point(cr, "да-чжуй", back(0, 64), { 60, 56 }, Side::Left, 10);
    for (double side : { -1.0, 1.0 }) {
        point_mark(cr, back(side * 14, 84), 3.5);
        point_mark(cr, back(side * 14, 100), 3.5);
        point_mark(cr, front(side * 40, 82), 3.5);
    }
    label(cr, "фэн-мэнь", back(-14, 84), { 60, 100 }, Side::Left, 10);
    label(cr, "фэй-шу", back(-14, 100), { 60, 140 }, Side::Left, 10);
    named_point(cr, "тянь-ту", front(0, 66), { 340, 44 }, Side::Right, 10);
    named_point(cr, "шань-чжун", front(0, 118), { 340, 150 }, Side::Right, 10);
    label(cr, "чжун-фу", front(40, 82), { 340, 96 }, Side::Right, 10);
}

void draw_neck_points(cairo_t* cr)
{
    Place const at { 200, -6, 1.25 };
    cairo_save(cr);
    cairo_rectangle(cr, 4, 4, 392, 254);
    cairo_clip(cr);
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    cairo_restore(cr);
    named_point(cr, "фэн-чи", at(-12, 48), { 90, 40 }, Side::Left);
    named_point(cr, "да-чжуй", at(0, 64), { 320, 40 }, Side::Right);
    named_point(cr, "цзянь-цзин", at(-44, 72), { 70, 110 }, Side::Left);
    named_point(cr, "цзянь-вай-шу", at(30, 86), { 330, 106 }, Side::Right);
    named_point(cr, "тянь-цзун", at(-26, 112), { 70, 176 }, Side::Left);
    point_mark(cr, at(12, 48));
    point_mark(cr, at(44, 72));
    point_mark(cr, at(26, 112));
}

// ---- Self-massage, abdomen, eyes ---------------------------------------------------------------

void draw_head_self_massage(cairo_t* cr)
{
    Place const at { 200, 140, 0.95 };
    draw_body(cr, face_front(at.ox, at.oy, at.s));
    face_front_details(cr, at.ox, at.oy, at.s);
    // The person's own hands on the head, seen from the back, thumbs by the temples.
    draw_hand(cr, { 136, 84, 0.55, 1.0, Thumb::Right, HandFace::Back, 150 });
    draw_hand(cr, { 264, 84, 0.55, -1.0, Thumb::Left, HandFace::Back, 150 });
    for (double x : { -18.0, 0.0, 18.0 })
        arrow_through(cr, { at(x, -52), at(x * 1.1, -78), at(x * 1.2, -100) }, palette::white, 2.4);
    spiral_arrow(cr, at(-60, -14), 10, 1.5, ink::stroke);
    spiral_arrow(cr, at(60, -14), 10, 1.5, ink::stroke);
    note(cr, "от лба к затылку", 14, 206, Side::Left, 12);
    note(cr, "круговые движения", 386, 236, Side::Right, 12, ink::stroke);
    note(cr, "на висках", 386, 250, Side::Right, 12, ink::stroke);
}

void draw_abdomen(cairo_t* cr)
{
    Place const at { 200, -92, 1.15 };
    cairo_save(cr);
    cairo_rectangle(cr, 4, 4, 392, 254);
    cairo_clip(cr);
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_front_details(cr, at.ox, at.oy, at.s);
    cairo_restore(cr);
    // The large intestine, seen on the patient: up the right side (the
    // viewer's left), across, down the left side.
    std::array<Pt, 6> const colon { { at(-30, 266), at(-34, 200), at(-26, 168), at(26, 168), at(34, 200),
        at(20, 262) } };
    cairo_save(cr);
    smooth_path(cr, colon, false);
    set_color(cr, rgb8(200, 120, 100), 0.45);
    cairo_set_line_width(cr, 18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    arrow_through(cr, colon, ink::stroke, 3);
    std::vector<Pt> circle;
    for (int i = 0; i <= 20; ++i) {
        double const angle = -pi / 2 + i * (1.7 * pi / 20);
        Pt const centre = at(0, 205);
        circle.push_back({ centre.x + 22 * std::cos(angle), centre.y + 22 * std::sin(angle) });
    }
    arrow_through(cr, circle, ink::second, 2.2);
    label(cr, "толстая кишка", at(-33, 220), { 80, 220 }, Side::Left);
    note(cr, "по часовой стрелке", 392, 34, Side::Right, 12, ink::stroke);
    note(cr, "вокруг пупка", 392, 236, Side::Right, 12, ink::second);
}

void draw_eyes(cairo_t* cr)
{
    Place const at { 200, 200, 2.2 };
    cairo_save(cr);
    cairo_rectangle(cr, 4, 4, 392, 254);
    cairo_clip(cr);
    draw_body(cr, face_front(at.ox, at.oy, at.s));
    face_front_details(cr, at.ox, at.oy, at.s);
    cairo_restore(cr);
    for (double side : { -1.0, 1.0 }) {
        arrow_through(cr, { at(side * 12, -20), at(side * 26, -26), at(side * 42, -18) }, ink::stroke, 2.6);
        arrow_through(cr, { at(side * 42, -4), at(side * 26, 2), at(side * 12, -2) }, ink::second, 2.6);
        point_mark(cr, at(side * 14, -12));
        point_mark(cr, at(side * 57, -16));
    }
    note(cr, "над глазом — к виску", 14, 30, Side::Left, 12, ink::stroke);
    note(cr, "под глазом — к носу", 386, 30, Side::Right, 12, ink::second);
    label(cr, "цзин-мин", at(14, -12), { 300, 236 }, Side::Right);
    label(cr, "тай-ян", at(-57, -16), { 60, 236 }, Side::Left);
}

}
