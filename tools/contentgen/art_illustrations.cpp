// The illustrations that picture links show: 400x300 teaching drawings of
// strokes, positions, massage lines and points, each with its subject as
// the caption.

#include "art_illustrations.h"

#include "art_common.h"
#include "art_figures.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

constexpr double pi = std::numbers::pi;

void legend(cairo_t* cr, double x, double y, Rgb color, std::string_view text)
{
    arrow_through(cr, { { x, y }, { x + 26, y } }, color, 2.6);
    note(cr, text, x + 32, y + 4, Side::Left, 11);
}

// ---- Strokes ------------------------------------------------------------------------

void draw_stroking(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    for (double side : { -1.0, 1.0 }) {
        for (double x : { 12.0, 30.0 })
            arrow_through(
                cr, { at(side * x, 250), at(side * x, 170), at(side * (x + 2), 92) }, ink::stroke, 2.6);
        arrow_through(cr, { at(side * 8, 272), at(side * 44, 236), at(side * 50, 180), at(side * 60, 124) },
            ink::second, 2.6);
    }
    legend(cr, 14, 40, ink::stroke, "плоскостное");
    legend(cr, 14, 62, ink::second, "обхватывающее");
    note(cr, "снизу вверх,", 386, 40, Side::Right);
    note(cr, "к подмышечным", 386, 56, Side::Right);
    note(cr, "впадинам", 386, 72, Side::Right);
}

void draw_rubbing(cairo_t* cr)
{
    // A stretch of skin with both ways of rubbing on it.
    rounded_rect(cr, { 24, 22, 352, 224 }, 40);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    set_vertical_gradient(cr, { 24, 22, 352, 224 }, ink::skin, ink::skin_shade);
    cairo_fill(cr);
    cairo_move_to(cr, 200, 30);
    cairo_line_to(cr, 200, 238);
    set_color(cr, ink::detail, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (Pt centre : { Pt { 80, 80 }, Pt { 140, 130 }, Pt { 80, 185 } })
        spiral_arrow(cr, centre, 24, 2.25, ink::stroke);
    for (int i = 0; i < 5; ++i) {
        double const x = 230 + 30 * i;
        if (i % 2 == 0)
            arrow_through(cr, { { x, 205 }, { x, 62 } }, ink::second, 2.6);
        else
            arrow_through(cr, { { x, 62 }, { x, 205 } }, ink::second, 2.6);
    }
    draw_body(cr, hand(200, 212, 0.45, 0));
    hand_details(cr, 200, 212, 0.45, 0);
    note(cr, "спиралевидное", 40, 44, Side::Left, 12, ink::stroke);
    note(cr, "прямолинейное", 360, 44, Side::Right, 12, ink::second);
}

void draw_thigh(cairo_t* cr, double tilt)
{
    Pieces leg;
    leg.push_back([](cairo_t* c) { ellipse(c, 30, 132, 40, 68); });
    leg.push_back([=](cairo_t* c) { capsule(c, { 40, 132 }, 116, { 282, 140 + tilt }, 70); });
    leg.push_back([=](cairo_t* c) { ellipse(c, 290, 141 + tilt, 36, 34); });
    leg.push_back([=](cairo_t* c) { capsule(c, { 292, 141 + tilt }, 64, { 420, 150 + tilt }, 48); });
    draw_body(cr, leg);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.2);
    ellipse(cr, 292, 140 + tilt, 12, 14);
    cairo_stroke(cr);
}

void draw_kneading(cairo_t* cr)
{
    draw_thigh(cr, 0);
    std::vector<Pt> wave;
    for (int i = 0; i <= 24; ++i) {
        double const x = 262 - i * 9.0;
        wave.push_back({ x, 112 + 6 * std::sin(i * pi / 2) });
    }
    arrow_through(cr, wave, ink::stroke, 2.6);
    for (double x : { 90.0, 150.0, 210.0 }) {
        arrow_through(cr, { { x - 6, 182 }, { x + 8, 164 }, { x - 8, 146 }, { x + 6, 128 }, { x, 96 } },
            ink::second, 2.4);
    }
    note(cr, "продольное — от колена к паху", 30, 40, Side::Left, 12, ink::stroke);
    note(cr, "поперечное — поперёк мышц", 30, 238, Side::Left, 12, ink::second);
    note(cr, "колено", 292, 192, Side::Left, 11);
}

// A fist, a cupped palm or the edge of the palm over the skin, with the
// beat marked.
void draw_percussion(cairo_t* cr)
{
    std::array<std::string_view, 3> const names { "поколачивание", "похлопывание", "рубление" };
    for (int panel = 0; panel < 3; ++panel) {
        double const cx = 70 + 130 * panel;
        // The skin below.
        cairo_move_to(cr, cx - 56, 246);
        cairo_line_to(cr, cx - 56, 206);
        cairo_curve_to(cr, cx - 20, 196, cx + 20, 196, cx + 56, 206);
        cairo_line_to(cr, cx + 56, 246);
        cairo_close_path(cr);
        set_color(cr, ink::skin_shade);
        cairo_fill_preserve(cr);
        set_color(cr, ink::outline);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Pieces hand_shape;
        hand_shape.push_back([=](cairo_t* c) { capsule(c, { cx, 56 }, 34, { cx, 120 }, 40); });
        switch (panel) {
        case 0:
            hand_shape.push_back([=](cairo_t* c) { rounded_rect(c, { cx - 26, 116, 52, 44 }, 14); });
            break;
        case 1:
            hand_shape.push_back([=](cairo_t* c) {
                cairo_move_to(c, cx - 34, 150);
                cairo_curve_to(c, cx - 30, 112, cx + 30, 112, cx + 34, 150);
                cairo_curve_to(c, cx + 20, 136, cx - 20, 136, cx - 34, 150);
                cairo_close_path(c);
            });
            hand_shape.push_back([=](cairo_t* c) { rounded_rect(c, { cx - 24, 108, 48, 24 }, 10); });
            break;
        default:
            hand_shape.push_back([=](cairo_t* c) { rounded_rect(c, { cx - 10, 110, 20, 68 }, 9); });
            break;
        }
        draw_body(cr, hand_shape);
        set_color(cr, ink::detail, 0.8);
        cairo_set_line_width(cr, 1.2);
        if (panel == 0) {
            for (double x : { -13.0, 0.0, 13.0 }) {
                cairo_move_to(cr, cx + x, 122);
                cairo_line_to(cr, cx + x, 138);
            }
        } else if (panel == 2) {
            for (double y : { 150.0, 160.0, 168.0 }) {
                cairo_move_to(cr, cx - 9, y);
                cairo_line_to(cr, cx + 9, y);
            }
        }
        cairo_stroke(cr);
        // The beat: a double arrow beside the hand and a burst on the skin.
        arrow_through(cr, { { cx + 44, 150 }, { cx + 44, 100 } }, ink::stroke, 2.4);
        arrow_through(cr, { { cx + 44, 110 }, { cx + 44, 182 } }, ink::stroke, 2.4);
        set_color(cr, ink::second);
        cairo_set_line_width(cr, 1.8);
        for (int ray = 0; ray < 5; ++ray) {
            double const angle = pi + (ray + 1) * pi / 6;
            cairo_move_to(cr, cx + std::cos(angle) * 12, 200 + std::sin(angle) * 5 + 4);
            cairo_line_to(cr, cx + std::cos(angle) * 22, 200 + std::sin(angle) * 12 + 4);
        }
        cairo_stroke(cr);
        double const size = fit_size(cr, names[static_cast<std::size_t>(panel)], Face::SansBold, 13, 120);
        text_centered(cr, names[static_cast<std::size_t>(panel)], cx, 24, Face::SansBold, size, ink::text);
    }
}

// ---- Positions -------------------------------------------------------------------------

void draw_couch(cairo_t* cr)
{
    cairo_rectangle(cr, 40, 184, 10, 62);
    cairo_rectangle(cr, 350, 184, 10, 62);
    set_color(cr, ink::wood);
    cairo_fill(cr);
    rounded_rect(cr, { 26, 170, 348, 16 }, 5);
    set_color(cr, ink::cloth);
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(70, 90, 110));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void draw_roll(cairo_t* cr, Pt centre, double radius)
{
    ellipse(cr, centre.x, centre.y, radius, radius);
    set_color(cr, rgb8(96, 128, 150));
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(50, 70, 90));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void draw_prone(cairo_t* cr)
{
    draw_couch(cr);
    draw_roll(cr, { 330, 160 }, 11);
    Pieces body;
    body.push_back([](cairo_t* c) { ellipse(c, 62, 150, 24, 19); });
    body.push_back([](cairo_t* c) { capsule(c, { 80, 153 }, 20, { 98, 152 }, 26); });
    body.push_back([](cairo_t* c) { capsule(c, { 112, 150 }, 40, { 205, 152 }, 36); });
    body.push_back([](cairo_t* c) { ellipse(c, 222, 146, 28, 22); });
    body.push_back([](cairo_t* c) { capsule(c, { 236, 154 }, 30, { 322, 147 }, 16); });
    body.push_back([](cairo_t* c) { capsule(c, { 320, 147 }, 14, { 350, 132 }, 11); });
    draw_body(cr, body);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 108, 148 }, 15, { 222, 158 }, 11); });
    arm.push_back([](cairo_t* c) { ellipse(c, 230, 159, 9, 6); });
    draw_body(cr, arm);
    set_color(cr, ink::hair);
    ellipse(cr, 56, 144, 20, 14);
    cairo_fill(cr);
    label(cr, "валик под голеностопы", { 330, 165 }, { 300, 226 }, Side::Left);
    label(cr, "руки вдоль тела", { 180, 156 }, { 170, 90 }, Side::Left);
    label(cr, "лицом вниз, голова прямо", { 62, 132 }, { 90, 62 }, Side::Right);
}

void draw_supine(cairo_t* cr)
{
    draw_couch(cr);
    draw_roll(cr, { 268, 157 }, 13);
    Pieces body;
    body.push_back([](cairo_t* c) { ellipse(c, 60, 152, 22, 18); });
    body.push_back([](cairo_t* c) { capsule(c, { 80, 156 }, 18, { 98, 156 }, 24); });
    body.push_back([](cairo_t* c) { capsule(c, { 112, 154 }, 38, { 210, 157 }, 36); });
    body.push_back([](cairo_t* c) { capsule(c, { 212, 156 }, 32, { 268, 136 }, 22); });
    body.push_back([](cairo_t* c) { capsule(c, { 268, 136 }, 22, { 336, 160 }, 14); });
    body.push_back([](cairo_t* c) { capsule(c, { 338, 161 }, 12, { 348, 142 }, 10); });
    draw_body(cr, body);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 108, 154 }, 15, { 212, 160 }, 11); });
    arm.push_back([](cairo_t* c) { ellipse(c, 220, 161, 9, 6); });
    draw_body(cr, arm);
    // Face up: the nose and the hair at the back of the head.
    polygon(cr, { { 58, 134 }, { 64, 126 }, { 66, 136 } });
    set_color(cr, ink::skin);
    cairo_fill(cr);
    set_color(cr, ink::hair);
    ellipse(cr, 52, 160, 16, 10);
    cairo_fill(cr);
    label(cr, "валик под колени", { 268, 160 }, { 330, 226 }, Side::Left);
    label(cr, "лёжа на спине, мышцы расслаблены", { 150, 144 }, { 120, 70 }, Side::Right);
}

void draw_seated(cairo_t* cr)
{
    // Chair and table.
    set_color(cr, ink::wood);
    cairo_rectangle(cr, 110, 170, 90, 9);
    cairo_rectangle(cr, 114, 179, 8, 66);
    cairo_rectangle(cr, 188, 179, 8, 66);
    cairo_rectangle(cr, 102, 96, 9, 149);
    cairo_fill(cr);
    cairo_rectangle(cr, 236, 132, 140, 9);
    cairo_rectangle(cr, 356, 141, 8, 104);
    cairo_rectangle(cr, 246, 141, 8, 104);
    cairo_fill(cr);
    rounded_rect(cr, { 262, 116, 56, 16 }, 7);
    set_color(cr, ink::cloth);
    cairo_fill(cr);
    Pieces body;
    body.push_back([](cairo_t* c) { capsule(c, { 150, 152 }, 46, { 208, 92 }, 42); });
    body.push_back([](cairo_t* c) { capsule(c, { 150, 158 }, 30, { 232, 160 }, 22); });
    body.push_back([](cairo_t* c) { capsule(c, { 232, 160 }, 20, { 236, 238 }, 14); });
    body.push_back([](cairo_t* c) { capsule(c, { 234, 240 }, 12, { 258, 242 }, 9); });
    body.push_back([](cairo_t* c) { capsule(c, { 216, 86 }, 20, { 238, 96 }, 16); });
    body.push_back([](cairo_t* c) { ellipse(c, 262, 102, 24, 19); });
    draw_body(cr, body);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 214, 92 }, 16, { 232, 128 }, 13); });
    arm.push_back([](cairo_t* c) { capsule(c, { 232, 128 }, 13, { 300, 126 }, 11); });
    draw_body(cr, arm);
    set_color(cr, ink::hair);
    ellipse(cr, 256, 92, 20, 12);
    cairo_fill(cr);
    // The collar zone.
    cairo_save(cr);
    ellipse(cr, 214, 88, 30, 18);
    set_color(cr, ink::stroke, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    label(cr, "воротниковая зона", { 206, 82 }, { 150, 40 }, Side::Left);
    label(cr, "лоб опирается на руки", { 276, 110 }, { 250, 60 }, Side::Right);
    note(cr, "спина и шея", 14, 70, Side::Left);
    note(cr, "расслаблены", 14, 84, Side::Left);
}

// ---- Massage lines ----------------------------------------------------------------------

void node_cluster(cairo_t* cr, Pt at)
{
    for (auto const& [dx, dy] :
        std::array<std::pair<double, double>, 3> { { { 0, 0 }, { 5, 4 }, { -4, 5 } } }) {
        ellipse(cr, at.x + dx, at.y + dy, 3.2, 3.2);
        set_color(cr, ink::second);
        cairo_fill_preserve(cr);
        set_color(cr, palette::white);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void draw_back_lines(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    for (double side : { -1.0, 1.0 }) {
        for (double y : { 120.0, 150.0, 180.0 })
            arrow_through(
                cr, { at(side * 6, y + 20), at(side * 30, y), at(side * 52, 116) }, ink::stroke, 2.4);
        for (double y : { 210.0, 236.0 })
            arrow_through(
                cr, { at(side * 6, y), at(side * 30, y + 14), at(side * 46, 272) }, ink::stroke, 2.4);
        node_cluster(cr, at(side * 58, 110));
        node_cluster(cr, at(side * 50, 278));
    }
    label(cr, "подмышечные узлы", at(-58, 110), { 120, 36 }, Side::Left);
    label(cr, "паховые узлы", at(-50, 278), { 110, 226 }, Side::Left);
    note(cr, "от позвоночника", 392, 120, Side::Right);
    note(cr, "к ближайшим", 392, 136, Side::Right);
    note(cr, "лимфоузлам", 392, 152, Side::Right);
}

void draw_limb_lines(cairo_t* cr)
{
    Place const at { 200, 8, 0.98 };
    draw_body(cr, figure_front(at.ox, at.oy, at.s));
    for (double side : { -1.0, 1.0 }) {
        arrow_through(cr, { at(side * 58, 150), at(side * 50, 100), at(side * 36, 56) }, ink::stroke, 2.4);
        arrow_through(cr, { at(side * 30, 244), at(side * 28, 190), at(side * 24, 140) }, ink::stroke, 2.4);
        node_cluster(cr, at(side * 22, 56));
        node_cluster(cr, at(side * 12, 134));
    }
    label(cr, "подмышечные узлы", at(-22, 56), { 120, 40 }, Side::Left);
    label(cr, "паховые узлы", at(-12, 134), { 120, 150 }, Side::Left);
    note(cr, "от кисти — к плечу,", 390, 110, Side::Right);
    note(cr, "от стопы — к паху", 390, 126, Side::Right);
}

void draw_face_lines(cairo_t* cr)
{
    Place const at { 200, 112, 1.05 };
    draw_body(cr, face_front(at.ox, at.oy, at.s));
    face_front_details(cr, at.ox, at.oy, at.s);
    for (double side : { -1.0, 1.0 }) {
        arrow_through(cr, { at(side * 4, -44), at(side * 30, -48), at(side * 54, -36) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 12, 16), at(side * 34, 10), at(side * 54, 4) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 22, 48), at(side * 40, 38), at(side * 54, 26) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 6, 70), at(side * 30, 62), at(side * 48, 46) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 24, 92), at(side * 26, 112), at(side * 28, 128) }, ink::second, 2.2);
    }
    note(cr, "лоб: от середины", 12, 40, Side::Left);
    note(cr, "к вискам", 12, 54, Side::Left);
    note(cr, "шея: сверху вниз", 388, 236, Side::Right, 11, ink::second);
    note(cr, "щёки: к ушам", 388, 40, Side::Right);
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

void draw_hand_points(cairo_t* cr)
{
    Place const at { 150, 112, 0.85 };
    draw_body(cr, hand(at.ox, at.oy, at.s, 0));
    hand_details(cr, at.ox, at.oy, at.s, 0);
    named_point(cr, "хэ-гу", at(-30, -2), { 50, 70 }, Side::Left);
    named_point(cr, "лао-гун", at(2, 10), { 260, 92 }, Side::Right);
    named_point(cr, "ян-си", at(-22, 44), { 60, 160 }, Side::Left);
    named_point(cr, "нэй-гуань", at(0, 86), { 260, 170 }, Side::Right);
    named_point(cr, "шоу-сань-ли", at(-12, 132), { 260, 222 }, Side::Right);
    note(cr, "хэ-гу — между большим", 250, 36, Side::Left, 11, ink::stroke);
    note(cr, "и указательным пальцем", 250, 50, Side::Left, 11, ink::stroke);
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
    draw_body(cr, hand(136, 84, 0.55, 1.0));
    hand_details(cr, 136, 84, 0.55, 1.0);
    draw_body(cr, hand(264, 84, 0.55, -1.0));
    hand_details(cr, 264, 84, 0.55, -1.0);
    for (double x : { -18.0, 0.0, 18.0 })
        arrow_through(cr, { at(x, -52), at(x * 1.1, -78), at(x * 1.2, -100) }, palette::white, 2.4);
    spiral_arrow(cr, at(-60, -14), 10, 1.5, ink::stroke);
    spiral_arrow(cr, at(60, -14), 10, 1.5, ink::stroke);
    note(cr, "от лба к затылку", 14, 236, Side::Left, 12);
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

// ---- Zones and special kinds of massage ---------------------------------------------------------

void draw_segments(cairo_t* cr)
{
    Place const at { 170, 8, 0.85 };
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
        cairo_move_to(cr, at(92, 0).x, at(0, band.top).y + 1);
        cairo_line_to(cr, at(98, 0).x, at(0, band.top).y + 1);
        cairo_line_to(cr, at(98, 0).x, at(0, band.bottom).y - 1);
        cairo_line_to(cr, at(92, 0).x, at(0, band.bottom).y - 1);
        set_color(cr, band.color);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        note(cr, band.name, at(104, 0).x, mid + 4, Side::Left, 12);
    }
}

void draw_child(cairo_t* cr)
{
    rounded_rect(cr, { 70, 20, 260, 232 }, 16);
    set_color(cr, rgb8(200, 220, 236));
    cairo_fill(cr);
    Pieces baby;
    baby.push_back([](cairo_t* c) { ellipse(c, 200, 150, 46, 62); });
    baby.push_back([](cairo_t* c) { ellipse(c, 200, 66, 38, 36); });
    for (double side : { -1.0, 1.0 }) {
        baby.push_back([=](cairo_t* c) {
            capsule(c, { 200 + side * 38, 108 }, 20, { 200 + side * 70, 84 }, 16);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { 200 + side * 70, 84 }, 16, { 200 + side * 58, 52 }, 13);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { 200 + side * 30, 196 }, 28, { 200 + side * 72, 206 }, 20);
        });
        baby.push_back([=](cairo_t* c) {
            capsule(c, { 200 + side * 72, 206 }, 20, { 200 + side * 50, 236 }, 15);
        });
    }
    draw_body(cr, baby);
    set_color(cr, ink::hair, 0.85);
    ellipse(cr, 200, 58, 32, 26);
    cairo_fill(cr);
    for (double side : { -1.0, 1.0 })
        arrow_through(cr, { { 200 + side * 8, 104 }, { 200 + side * 12, 150 }, { 200 + side * 10, 196 } },
            ink::stroke, 2.6);
    for (double side : { -1.0, 1.0 })
        arrow_through(cr, { { 200 + side * 22, 196 }, { 200 + side * 38, 150 }, { 200 + side * 30, 108 } },
            ink::second, 2.2);
    note(cr, "выкладывание", 14, 60, Side::Left, 12);
    note(cr, "на живот", 14, 76, Side::Left, 12);
    note(cr, "поглаживание", 388, 60, Side::Right, 12, ink::stroke);
    note(cr, "спинки", 388, 76, Side::Right, 12, ink::stroke);
}

void draw_cup(cairo_t* cr, Pt bottom_centre)
{
    double const x = bottom_centre.x;
    double const y = bottom_centre.y;
    cairo_move_to(cr, x - 16, y);
    cairo_curve_to(cr, x - 20, y - 24, x - 14, y - 40, x - 8, y - 44);
    cairo_line_to(cr, x + 8, y - 44);
    cairo_curve_to(cr, x + 14, y - 40, x + 20, y - 24, x + 16, y);
    cairo_close_path(cr);
    set_color(cr, rgb8(150, 200, 230), 0.6);
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(40, 90, 130));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    ellipse(cr, x, y, 16, 4);
    set_color(cr, rgb8(200, 80, 70), 0.5);
    cairo_fill_preserve(cr);
    set_color(cr, rgb8(40, 90, 130));
    cairo_stroke(cr);
}

void draw_cupping(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    for (double side : { -1.0, 1.0 }) {
        arrow_through(cr, { at(side * 16, 250), at(side * 16, 170), at(side * 18, 86) }, ink::stroke, 2.6);
        arrow_through(cr, { at(side * 34, 240), at(side * 40, 180), at(side * 52, 100) }, ink::stroke, 2.2);
        spiral_arrow(cr, at(side * 26, 118), 12, 1.3, ink::second);
    }
    draw_cup(cr, at(-16, 250));
    label(cr, "банка", at(-26, 228), { 90, 210 }, Side::Left);
    note(cr, "вдоль позвоночника", 14, 36, Side::Left, 12, ink::stroke);
    note(cr, "снизу вверх", 14, 52, Side::Left, 12, ink::stroke);
    note(cr, "по кругу на лопатках", 388, 36, Side::Right, 12, ink::second);
    note(cr, "сам позвоночник", 388, 228, Side::Right, 11);
    note(cr, "не массируют", 388, 242, Side::Right, 11);
}

void draw_sport_rubbing(cairo_t* cr)
{
    draw_thigh(cr, 0);
    for (double x : { 120.0, 210.0 }) {
        draw_body(cr, hand(x, 138, 0.5, 0));
        hand_details(cr, x, 138, 0.5, 0);
    }
    arrow_through(cr, { { 70, 60 }, { 260, 66 } }, ink::stroke, 2.8);
    arrow_through(cr, { { 260, 80 }, { 70, 74 } }, ink::stroke, 2.8);
    for (double x : { 160.0, 250.0 })
        arrow_through(cr, { { x, 200 }, { x, 176 } }, ink::second, 2.4);
    note(cr, "энергично, ладонями, вдоль и поперёк бедра", 20, 40, Side::Left, 12, ink::stroke);
    note(cr, "перед стартом: 3–5 минут", 20, 240, Side::Left, 12);
}

void draw_shiatsu(cairo_t* cr)
{
    Place const at { 200, 8, 0.85 };
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    for (double y = 80; y <= 240; y += 20) {
        point_mark(cr, at(-14, y), 3);
        point_mark(cr, at(14, y), 3);
    }
    // Two thumbs pressing on a pair of points.
    for (double side : { -1.0, 1.0 }) {
        Pt const tip = at(side * 14, 160);
        Pieces thumb;
        thumb.push_back([=](cairo_t* c) { capsule(c, tip, 13, { tip.x + side * 38, tip.y + 22 }, 17); });
        thumb.push_back([=](cairo_t* c) {
            capsule(c, { tip.x + side * 70, tip.y + 44 }, 30, { tip.x + side * 140, tip.y + 96 }, 28);
        });
        thumb.push_back([=](cairo_t* c) { ellipse(c, tip.x + side * 58, tip.y + 36, 23, 17); });
        draw_body(cr, thumb);
        cairo_save(cr);
        ellipse(cr, tip.x + side * 5, tip.y + 2, 5, 4);
        set_color(cr, rgb8(255, 236, 226));
        cairo_fill(cr);
        cairo_restore(cr);
        arrow_through(
            cr, { { tip.x + side * 30, tip.y - 34 }, { tip.x + side * 8, tip.y - 8 } }, ink::stroke, 2.4);
    }
    note(cr, "точки вдоль позвоночника", 14, 36, Side::Left, 12, ink::point);
    note(cr, "давление 3–5 секунд", 386, 36, Side::Right, 12, ink::stroke);
}

// ---- Table --------------------------------------------------------------------------------------

struct Illustration {
    std::string_view file;
    void (*draw)(cairo_t*);
};

constexpr std::array<Illustration, 24> illustrations { {
    { "ris01.bmp", draw_stroking },
    { "ris02.bmp", draw_rubbing },
    { "ris03.bmp", draw_kneading },
    { "ris04.bmp", draw_percussion },
    { "ris05.bmp", draw_prone },
    { "ris06.bmp", draw_supine },
    { "ris07.bmp", draw_seated },
    { "ris08.bmp", draw_back_lines },
    { "ris09.bmp", draw_limb_lines },
    { "ris10.bmp", draw_face_lines },
    { "ris11.bmp", draw_head_points },
    { "ris12.bmp", draw_face_points },
    { "ris13.bmp", draw_hand_points },
    { "ris14.bmp", draw_leg_points },
    { "ris15.bmp", draw_trunk_points },
    { "ris16.bmp", draw_neck_points },
    { "ris17.bmp", draw_head_self_massage },
    { "ris18.bmp", draw_abdomen },
    { "ris19.bmp", draw_eyes },
    { "ris20.bmp", draw_segments },
    { "ris21.bmp", draw_child },
    { "ris22.bmp", draw_cupping },
    { "ris23.bmp", draw_sport_rubbing },
    { "ris24.bmp", draw_shiatsu },
} };

// A picture with no drawing of its own: a figure and the subject.
void draw_plain(cairo_t* cr)
{
    draw_body(cr, figure_front(200, 6, 0.98));
}

}

void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject)
{
    void (*draw)(cairo_t*) = draw_plain;
    for (Illustration const& entry : illustrations) {
        if (entry.file == file)
            draw = entry.draw;
    }
    platform::Bitmap const picture = render({ 0, 0, 400, 300 }, [&](cairo_t* cr) {
        illustration_paper(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 4, 4, 392, 254);
        cairo_clip(cr);
        draw(cr);
        cairo_restore(cr);
        illustration_caption(cr, subject);
    });
    save_bmp(picture, graph_dir + file);
}

}
