// The illustrations of technique: strokes, positions of the patient and
// massage lines.

#include "art_pictures.h"

#include "art_common.h"
#include "art_figures.h"
#include "art_hands.h"
#include "art_positions.h"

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



// Three lymph nodes about `at`; `size` 1 is 3.2 pixels a node.
void node_cluster(cairo_t* cr, Pt at, double size = 1)
{
    for (auto const& [dx, dy] :
        std::array<std::pair<double, double>, 3> { { { 0, 0 }, { 5, 4 }, { -4, 5 } } }) {
        ellipse(cr, at.x + dx * size, at.y + dy * size, 3.2 * size, 3.2 * size);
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

// Two hands grasp the thigh across, lift the muscle between them and knead
// it, pushing it one way and the other; the grip moves from the knee to the
// groin.
void draw_kneading(cairo_t* cr)
{
    Place const leg { 0, 0, 1 };
    Pieces thigh = thigh_side(leg);
    // The muscle lifted between the hands.
    thigh.push_back([](cairo_t* c) {
        std::array<Pt, 6> const fold { { { 146, 92 }, { 160, 78 }, { 176, 74 }, { 192, 80 }, { 204, 96 }, { 176, 100 } } };
        smooth_path(c, fold, true);
    });
    draw_body(cr, thigh);
    thigh_side_details(cr, leg);
    cairo_save(cr);
    set_color(cr, ink::detail, 0.6);
    cairo_set_line_width(cr, 1.1);
    stroke_curve(cr, { 156, 94 }, { 176, 84 }, { 196, 94 });
    cairo_stroke(cr);
    cairo_restore(cr);
    std::vector<Pt> wave;
    for (int i = 0; i <= 24; ++i) {
        double const x = 262 - i * 9.0;
        wave.push_back({ x, 180 + 5 * std::sin(i * pi / 2) });
    }
    arrow_through(cr, wave, ink::stroke, 2.6);
    // The masseur's hands from the far side of the couch, their backs to us,
    // grasping the muscle: the fingers bent round the near side of the thigh,
    // the thumbs on its far side.
    draw_hand(cr, { 138, 118, 0.5, pi - 0.16, Thumb::Left, HandFace::Back, 260, 0.8 });
    draw_hand(cr, { 214, 122, 0.5, pi + 0.16, Thumb::Right, HandFace::Back, 260, 0.8 });
    arrow_through(cr, { { 102, 168 }, { 100, 140 }, { 104, 112 } }, ink::second, 2.6);
    arrow_through(cr, { { 250, 112 }, { 252, 140 }, { 248, 168 } }, ink::second, 2.6);
    label(cr, "колено", { 292, 108 }, { 330, 62 }, Side::Right);
    note(cr, "продольное — от колена к паху", 14, 228, Side::Left, 12, ink::stroke);
    note(cr, "поперечное — руки навстречу друг другу", 14, 246, Side::Left, 12, ink::second);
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
    draw_prone_on_couch(cr);
    label(cr, "валик под голеностопы", { prone_roll.x, prone_roll.y + 4 }, { 300, 226 }, Side::Left);
    label(cr, "руки вдоль тела", { 180, 159 }, { 170, 90 }, Side::Left);
    label(cr, "лицом вниз, голова прямо", { 62, 134 }, { 90, 62 }, Side::Right);
}

void draw_supine(cairo_t* cr)
{
    draw_supine_on_couch(cr);
    label(cr, "валик под колени", { supine_roll.x, supine_roll.y + 3 }, { 330, 226 }, Side::Left);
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
        // Below the waist the lines go down and round the flanks to the
        // groin, which is on the front of the body.
        for (double y : { 212.0, 238.0 })
            arrow_through(cr, { at(side * 6, y), at(side * 34, y + 10), at(side * 60, y + 22) }, ink::stroke, 2.4);
        node_cluster(cr, at(side * 58, 110));
    }
    label(cr, "подмышечные узлы", at(-58, 110), { 120, 36 }, Side::Left);
    label(cr, "к паховым узлам", at(-62, 259), { 118, 222 }, Side::Left);
    note(cr, "(они спереди, в паху)", 118, 240, Side::Right, 10);
    note(cr, "от позвоночника", 392, 120, Side::Right);
    note(cr, "к ближайшим", 392, 136, Side::Right);
    note(cr, "лимфоузлам", 392, 152, Side::Right);
}

// The figure from the front and from behind: the hand to the nodes of the
// elbow and on to the armpit, the foot to the nodes behind the knee and on to
// the groin.
void draw_limb_lines(cairo_t* cr)
{
    Place const front { 108, 8, 0.97 };
    Place const back { 292, 8, 0.97 };
    draw_body(cr, standing_figure(front.ox, front.oy, front.s, FigureView::Front));
    standing_figure_details(cr, front.ox, front.oy, front.s, FigureView::Front);
    draw_body(cr, standing_figure(back.ox, back.oy, back.s, FigureView::Back));
    standing_figure_details(cr, back.ox, back.oy, back.s, FigureView::Back);
    for (Place const& at : { front, back }) {
        for (double side : { -1.0, 1.0 }) {
            arrow_through(cr, { at(side * 44, 142), at(side * 40, 122), at(side * 35, 101) }, ink::stroke, 2);
            arrow_through(cr, { at(side * 33, 90), at(side * 29, 72), at(side * 25, 60) }, ink::stroke, 2);
            arrow_through(cr, { at(side * 9, 230), at(side * 11, 208), at(side * 12, 190) }, ink::stroke, 2);
            arrow_through(cr, { at(side * 13, 174), at(side * 14, 156), at(side * 14, 136) }, ink::stroke, 2);
        }
    }
    for (double side : { -1.0, 1.0 }) {
        node_cluster(cr, front(side * 22, 56), 0.7);
        node_cluster(cr, front(side * 30, 94), 0.6);
        node_cluster(cr, front(side * 13, 126), 0.7);
        node_cluster(cr, back(side * 12, 182), 0.6);
    }
    text_centered(cr, "спереди", 44, 18, Face::SansBold, 11.5, ink::text);
    text_centered(cr, "сзади", 356, 18, Face::SansBold, 11.5, ink::text);
    label(cr, "подмышечные", front(22, 56), { 160, 40 }, Side::Right, 10);
    label(cr, "локтевые", front(31, 94), { 160, 84 }, Side::Right, 10);
    label(cr, "паховые", front(14, 127), { 160, 124 }, Side::Right, 10);
    label(cr, "подколенные", back(-12, 183), { 240, 168 }, Side::Left, 10);
    note(cr, "лимфоузлы:", 160, 22, Side::Left, 10);
    note(cr, "от кисти — к локтю", 146, 208, Side::Left, 10);
    note(cr, "и к подмышке,", 146, 221, Side::Left, 10);
    note(cr, "от стопы — к колену", 146, 236, Side::Left, 10);
    note(cr, "и к паху", 146, 249, Side::Left, 10);
}

// The head, a short neck and the shoulders and chest down to the décolleté,
// with every line of the cosmetic massage: the forehead to the temples and
// up to the hair, round the eyes, down the nose, the three lines of the
// cheeks, the neck (up in front, down at the sides) and the décolleté from
// the breastbone to the shoulders.
void draw_face_lines(cairo_t* cr)
{
    Place const at { 118, 100, 0.92 };
    std::array<Pt, 16> bust { {
        at(-34, 70),
        at(-35, 98),
        at(-58, 112),
        at(-96, 124),
        at(-116, 142),
        at(-124, 170),
        at(-126, 230),
        at(126, 230),
        at(124, 170),
        at(116, 142),
        at(96, 124),
        at(58, 112),
        at(35, 98),
        at(34, 70),
        at(0, 60),
        at(-20, 62),
    } };
    Pieces pieces = face_front(at.ox, at.oy, at.s);
    pieces.insert(pieces.begin(), [bust](cairo_t* c) { smooth_path(c, bust, true); });
    draw_body(cr, pieces);
    face_front_details(cr, at.ox, at.oy, at.s);
    cairo_save(cr);
    set_color(cr, ink::detail, 0.75);
    cairo_set_line_width(cr, 1.2);
    for (double side : { -1.0, 1.0 }) // the collarbones
        stroke_curve(cr, at(side * 8, 120), at(side * 40, 114), at(side * 86, 126));
    cairo_stroke(cr);
    cairo_restore(cr);
    for (double side : { -1.0, 1.0 }) {
        // The forehead to the temples, and up from the brows to the hair.
        arrow_through(cr, { at(side * 4, -44), at(side * 30, -48), at(side * 54, -36) }, ink::stroke, 2.2);
        for (double x : { 14.0, 36.0 })
            arrow_through(cr, { at(side * x, -30), at(side * x, -50) }, ink::stroke, 1.6);
        // Round the eye: the upper lid outwards, the lower lid inwards.
        arrow_through(cr, { at(side * 12, -17), at(side * 26, -24), at(side * 41, -15) }, ink::stroke, 1.5);
        arrow_through(cr, { at(side * 40, -5), at(side * 26, 1), at(side * 13, -5) }, ink::second, 1.5);
        // The sides of the nose, downwards.
        arrow_through(cr, { at(side * 8, -6), at(side * 11, 16) }, ink::second, 1.5);
        // The cheeks, from the nose, the mouth and the chin.
        arrow_through(cr, { at(side * 14, 24), at(side * 36, 10), at(side * 56, -10) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 20, 46), at(side * 40, 30), at(side * 55, 10) }, ink::stroke, 2.2);
        arrow_through(cr, { at(side * 4, 72), at(side * 30, 62), at(side * 52, 28) }, ink::stroke, 2.2);
        // The sides of the neck downwards, to the hollows above the collarbones.
        arrow_through(cr, { at(side * 28, 80), at(side * 30, 96), at(side * 38, 112) }, ink::second, 2.2);
        // The décolleté, from the breastbone to the shoulders.
        for (double y : { 140.0, 166.0 })
            arrow_through(cr, { at(side * 8, y), at(side * 50, y - 4), at(side * 94, y + 2) }, ink::stroke, 2.2);
    }
    // The back of the nose and the front of the neck.
    arrow_through(cr, { at(0, -10), at(0, 12) }, ink::second, 1.5);
    arrow_through(cr, { at(0, 116), at(0, 98), at(0, 82) }, ink::stroke, 2.2);
}

}
