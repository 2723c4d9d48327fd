// The illustrations of technique: strokes, positions of the patient and
// massage lines.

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

void legend(cairo_t* cr, double x, double y, Rgb color, std::string_view text)
{
    arrow_through(cr, { { x, y }, { x + 26, y } }, color, 2.6);
    note(cr, text, x + 32, y + 4, Side::Left, 11);
}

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
    draw_hand(cr, { 200, 212, 0.45, 0, Thumb::Left, HandFace::Back, 150 });
    note(cr, "спиралевидное", 40, 44, Side::Left, 12, ink::stroke);
    note(cr, "прямолинейное", 360, 44, Side::Right, 12, ink::second);
}

void draw_kneading(cairo_t* cr)
{
    Place const leg { 0, 0, 1 };
    draw_body(cr, thigh_side(leg));
    thigh_side_details(cr, leg);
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
    std::array<StrikeShape, 3> const shapes { StrikeShape::Fist, StrikeShape::Cupped, StrikeShape::Edge };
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
        draw_striking_hand(cr, shapes[static_cast<std::size_t>(panel)], cx, 152, 1.0);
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

namespace {

void draw_chair_and_table(cairo_t* cr)
{
    set_color(cr, ink::wood);
    cairo_rectangle(cr, 102, 92, 9, 154); // the chair's back
    cairo_rectangle(cr, 104, 174, 98, 9); // its seat
    cairo_rectangle(cr, 112, 183, 8, 63);
    cairo_rectangle(cr, 190, 183, 8, 63);
    cairo_rectangle(cr, 244, 138, 140, 9); // the table top
    cairo_rectangle(cr, 254, 147, 8, 99);
    cairo_rectangle(cr, 364, 147, 8, 99);
    cairo_fill(cr);
    rounded_rect(cr, { 268, 124, 60, 14 }, 6); // a folded towel under the forearms
    set_color(cr, ink::cloth);
    cairo_fill(cr);
}

// The seated body leaning forward, and the near arm: shoulder, elbow on the
// table, the forearm under the forehead.
void draw_seated_body(cairo_t* cr)
{
    Pieces body;
    body.push_back([](cairo_t* c) { capsule(c, { 156, 164 }, 34, { 232, 166 }, 25); }); // thigh
    body.push_back([](cairo_t* c) { capsule(c, { 232, 166 }, 22, { 236, 236 }, 14); }); // shin
    body.push_back([](cairo_t* c) { capsule(c, { 232, 239 }, 12, { 262, 241 }, 9); }); // foot
    body.push_back([](cairo_t* c) {
        std::array<Pt, 14> const trunk { { { 140, 176 }, { 128, 158 }, { 131, 134 }, { 148, 112 },
            { 174, 96 }, { 202, 86 }, { 224, 84 }, { 236, 94 }, { 234, 110 }, { 220, 128 }, { 206, 146 },
            { 196, 162 }, { 190, 172 }, { 166, 178 } } };
        smooth_path(c, trunk, true);
    });
    body.push_back([](cairo_t* c) { capsule(c, { 220, 92 }, 24, { 258, 108 }, 19); }); // neck
    draw_body(cr, body);

    Pieces arm;
    arm.push_back([](cairo_t* c) { ellipse(c, 204, 108, 17, 15); });
    arm.push_back([](cairo_t* c) { capsule(c, { 206, 110 }, 24, { 248, 130 }, 17); });
    arm.push_back([](cairo_t* c) { capsule(c, { 248, 130 }, 16, { 302, 126 }, 14); });
    draw_body(cr, arm);
}

// The head bowed forward, the forehead on the forearm: seen from the side,
// the hair over its top and back, the ear, the brow and the nose.
void draw_bowed_head(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 276, 106);
    cairo_rotate(cr, 0.95);
    Pieces head;
    head.push_back([](cairo_t* c) { ellipse(c, 0, 0, 24, 20); });
    head.push_back([](cairo_t* c) { ellipse(c, 22, 6, 5, 4); });
    draw_body(cr, head);
    cairo_save(cr);
    ellipse(cr, 0, 0, 24, 20);
    cairo_clip(cr);
    cairo_move_to(cr, -30, 30);
    cairo_line_to(cr, -30, -30);
    cairo_line_to(cr, 30, -30);
    cairo_line_to(cr, 30, -12);
    cairo_curve_to(cr, 14, -10, 2, -6, -4, 4);
    cairo_curve_to(cr, -8, 12, -10, 22, -12, 30);
    cairo_close_path(cr);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    ellipse(cr, -2, 6, 4.5, 6.5);
    set_color(cr, ink::skin);
    cairo_fill_preserve(cr);
    set_color(cr, ink::outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    set_color(cr, ink::detail);
    stroke_curve(cr, { 10, -4 }, { 16, -3 }, { 20, -1 }); // the brow
    cairo_stroke(cr);
    cairo_restore(cr);
}

}

// Seated side-on at a table, leaning forward, the forehead on the folded
// forearms, so that the back of the neck and the shoulders are free.
void draw_seated(cairo_t* cr)
{
    draw_chair_and_table(cr);
    draw_seated_body(cr);
    draw_bowed_head(cr);

    // The collar zone: the back of the neck and the top of the shoulders.
    cairo_save(cr);
    cairo_translate(cr, 214, 92);
    cairo_rotate(cr, -0.3);
    ellipse(cr, 0, 0, 32, 13);
    cairo_restore(cr);
    set_color(cr, ink::stroke, 0.28);
    cairo_fill(cr);
    label(cr, "воротниковая зона", { 214, 88 }, { 160, 40 }, Side::Left);
    label(cr, "лоб опирается на руки", { 290, 118 }, { 262, 60 }, Side::Right);
    note(cr, "спина и шея", 14, 70, Side::Left);
    note(cr, "расслаблены,", 14, 84, Side::Left);
    note(cr, "стопы на полу", 14, 98, Side::Left);
}

// ---- Massage lines ----------------------------------------------------------------------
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
    Place const at { 124, 110, 1.0 };
    draw_body(cr, face_front(at.ox, at.oy, at.s));
    face_front_details(cr, at.ox, at.oy, at.s);
    for (double side : { -1.0, 1.0 }) {
        // The forehead, then the cheeks from the nose, the mouth and the chin.
        arrow_through(cr, { at(side * 4, -44), at(side * 30, -48), at(side * 54, -36) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 12, 18), at(side * 36, 2), at(side * 54, -16) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 20, 46), at(side * 40, 30), at(side * 55, 10) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 4, 72), at(side * 30, 62), at(side * 52, 28) }, ink::stroke, 2.2);
        // The sides of the neck downwards.
        arrow_through(cr, { at(side * 26, 92), at(side * 28, 112), at(side * 30, 130) }, ink::second, 2.2);
    }
    // The front of the neck upwards.
    arrow_through(cr, { at(0, 134), at(0, 114), at(0, 94) }, ink::stroke, 2.2);
}

}
