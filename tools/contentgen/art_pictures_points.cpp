// The illustrations of points, self-massage, the abdomen and the eyes.

#include "art_pictures.h"

#include "art_common.h"
#include "art_feet.h"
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
    // Behind the ear, between the mastoid and фэн-чи.
    named_point(cr, "ань-мянь", back(-42, 36), { 30, 150 }, Side::Left);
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
    named_point(cr, "цзин-мин", at(14.5, -13), { 318, 56 }, Side::Right);
    named_point(cr, "тай-ян", at(-56, -18), { 96, 70 }, Side::Left);
    named_point(cr, "сы-бай", at(26, 4), { 318, 96 }, Side::Right);
    named_point(cr, "би-тун", at(-11, 8), { 92, 110 }, Side::Left);
    // In front of the ear, in the hollow under the cheekbone.
    named_point(cr, "ся-гуань", at(52, 10), { 326, 128 }, Side::Right);
    named_point(cr, "ин-сян", at(-14, 24), { 92, 142 }, Side::Left);
    named_point(cr, "жэнь-чжун", at(0, 36), { 318, 156 }, Side::Right);
    named_point(cr, "цзя-чэ", at(-46, 52), { 92, 186 }, Side::Left);
    named_point(cr, "чэн-цзян", at(0, 62), { 318, 206 }, Side::Right);
}

namespace {

// A left arm from the fingertips to just above the elbow, fingers up: the
// hand of `pose` (drawn without its own forearm) and the forearm, wider below
// the elbow, with the crease of the elbow 170 nominal pixels below the wrist.
void arm_to_elbow(cairo_t* cr, const HandPose& pose)
{
    Pieces pieces = hand(pose);
    std::array<Pt, 12> forearm { {
        hand_point(pose, -22, 38),
        hand_point(pose, -26, 90),
        hand_point(pose, -32, 150),
        hand_point(pose, -33, 205),
        hand_point(pose, -31, 250),
        hand_point(pose, -30, 300),
        hand_point(pose, 30, 300),
        hand_point(pose, 30, 250),
        hand_point(pose, 31, 205),
        hand_point(pose, 29, 150),
        hand_point(pose, 24, 90),
        hand_point(pose, 22, 38),
    } };
    pieces.push_back([forearm](cairo_t* c) { smooth_path(c, forearm, true); });
    draw_body(cr, pieces);
    hand_details(cr, pose);
    cairo_save(cr);
    set_color(cr, ink::detail, 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (pose.face == HandFace::Palm) {
        // The wrist crease, the tendons above it and the crease of the elbow.
        stroke_curve(cr, hand_point(pose, -18, 44), hand_point(pose, 0, 47), hand_point(pose, 18, 44));
        stroke_curve(cr, hand_point(pose, -4, 52), hand_point(pose, -5, 90), hand_point(pose, -7, 130));
        stroke_curve(cr, hand_point(pose, 5, 52), hand_point(pose, 6, 90), hand_point(pose, 8, 130));
        stroke_curve(cr, hand_point(pose, -26, 212), hand_point(pose, 0, 218), hand_point(pose, 24, 210));
    } else {
        // The knob of the ulna at the wrist, and the elbow.
        ellipse(cr, hand_point(pose, 20, 46).x, hand_point(pose, 20, 46).y, pose.s * 5, pose.s * 5);
        stroke_curve(cr, hand_point(pose, -12, 214), hand_point(pose, 4, 222), hand_point(pose, 18, 214));
        stroke_curve(cr, hand_point(pose, -8, 226), hand_point(pose, 4, 232), hand_point(pose, 14, 226));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}

// The same left arm from the palm and from the back, from the fingertips to
// the elbow, so that each point is drawn on the side where it lies. A цунь
// here is a twelfth of the forearm from the wrist crease to the elbow's.
void draw_hand_points(cairo_t* cr)
{
    HandPose const palm { 110, 84, 0.6, 0, Thumb::Left, HandFace::Palm, 0 };
    HandPose const back { 290, 84, 0.6, 0, Thumb::Right, HandFace::Back, 0 };
    arm_to_elbow(cr, palm);
    arm_to_elbow(cr, back);
    text_centered(cr, "ладонная сторона", palm.cx, 14, Face::SansBold, 11.5, ink::text);
    text_centered(cr, "тыльная сторона", back.cx, 14, Face::SansBold, 11.5, ink::text);
    // On the wrist crease: тай-юань at its thumb end, шэнь-мэнь at its little-finger end.
    named_point(cr, "юй-цзи", hand_point(palm, -31, 16), { 50, 84 }, Side::Left);
    named_point(cr, "лао-гун", hand_point(palm, -12, 4), { 176, 64 }, Side::Right);
    named_point(cr, "тай-юань", hand_point(palm, -17, 44), { 50, 108 }, Side::Left);
    named_point(cr, "шэнь-мэнь", hand_point(palm, 17, 44), { 176, 94 }, Side::Right);
    named_point(cr, "ле-цюэ", hand_point(palm, -23, 65), { 50, 132 }, Side::Left);
    named_point(cr, "нэй-гуань", hand_point(palm, 0, 72), { 176, 126 }, Side::Right);
    // Seven цуней above the wrist crease, on the thumb side.
    named_point(cr, "кун-цзуй", hand_point(palm, -24, 142), { 50, 164 }, Side::Left);
    named_point(cr, "чи-цзэ", hand_point(palm, -13, 213), { 50, 196 }, Side::Left);
    named_point(cr, "шао-шан", hand_point(back, -56, -19), { 352, 34 }, Side::Right);
    named_point(cr, "хэ-гу", hand_point(back, -25, 8), { 352, 70 }, Side::Right);
    named_point(cr, "ян-си", hand_point(back, -22, 46), { 352, 116 }, Side::Right);
    named_point(cr, "цюй-чи", hand_point(back, -31, 212), { 352, 196 }, Side::Right);
    // On the little-finger edge of the hand, behind the knuckle.
    named_point(cr, "хоу-си", hand_point(back, 31, 2), { 236, 150 }, Side::Left);
}

namespace {

// A right leg from the side, from above the knee to the sole: its inner side
// (toes to the left) or its outer side (toes to the right). Nominal units
// are 2 mm: the knee joint at the origin, the front of the leg towards +x,
// the ankle bones near y 210 and the sole at y 245.
struct LegSide {
    double ox { 0 };
    double oy { 0 };
    double s { 1 };
    FootView view { FootView::Inner };

    Pt operator()(double x, double y) const
    {
        double const mx = view == FootView::Inner ? -x : x;
        return { ox + mx * s, oy + y * s };
    }

    FootPose foot() const
    {
        Pt const ankle = (*this)(-1.5, 197);
        return { ankle.x, ankle.y, 0.8 * s, 0, view, view == FootView::Inner ? Toes::Left : Toes::Right };
    }
};

void draw_leg_side(cairo_t* cr, const LegSide& at)
{
    std::array<Pt, 22> const outline { {
        at(22, -80),
        at(23, -40),
        at(27, -8),
        at(25, 8),
        at(19, 22),
        at(17, 40),
        at(16, 80),
        at(14, 130),
        at(12, 170),
        at(11, 196),
        at(10, 204),
        at(-13, 204),
        at(-13, 196),
        at(-15, 175),
        at(-21, 140),
        at(-30, 100),
        at(-38, 62),
        at(-37, 32),
        at(-29, 10),
        at(-30, -16),
        at(-33, -40),
        at(-34, -80),
    } };
    Pieces leg = foot(at.foot());
    leg.push_back([outline](cairo_t* c) { smooth_path(c, outline, true); });
    draw_body(cr, leg);
    foot_details(cr, at.foot());
    cairo_save(cr);
    set_color(cr, ink::detail, 0.7);
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The kneecap, the crease behind the knee, the edge of the shin bone and
    // the lower edge of the calf muscle.
    ellipse(cr, at(16, -3).x, at(16, -3).y, 9 * at.s, 12 * at.s);
    stroke_curve(cr, at(-29, 4), at(-22, 7), at(-15, 5));
    stroke_curve(cr, at(14, 34), at(11, 110), at(8, 186));
    stroke_curve(cr, at(-37, 66), at(-30, 100), at(-20, 114));
    if (at.view == FootView::Outer) // the head of the fibula
        ellipse(cr, at(-12, 20).x, at(-12, 20).y, 4.5 * at.s, 4 * at.s);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}

// The right leg from its inner and its outer side, each with its knee and
// foot. A цунь here is a sixteenth of the leg from the crease behind the knee
// to the ankle bone.
void draw_leg_points(cairo_t* cr)
{
    LegSide const inner { 130, 48, 0.6, FootView::Inner };
    LegSide const outer { 272, 48, 0.6, FootView::Outer };
    draw_leg_side(cr, inner);
    draw_leg_side(cr, outer);
    text_centered(cr, "внутренняя сторона", inner.ox - 10, 12, Face::SansBold, 11, ink::text);
    text_centered(cr, "наружная сторона", outer.ox + 12, 12, Face::SansBold, 11, ink::text);
    // Inside, and behind the knee and the calf.
    named_point(cr, "сань-инь-цзяо", inner(-4, 169), { 92, 138 }, Side::Left);
    named_point(cr, "тай-чун", foot_point(inner.foot(), 80, 43), { 46, 166 }, Side::Left);
    named_point(cr, "юн-цюань", foot_point(inner.foot(), 57, 60), { 44, 192 }, Side::Left);
    named_point(cr, "вэй-чжун", inner(-25, 6), { 176, 44 }, Side::Right);
    named_point(cr, "чэн-шань", inner(-25, 110), { 176, 100 }, Side::Right);
    // In the hollow under the inner ankle bone.
    named_point(cr, "чжао-хай", foot_point(inner.foot(), -4, 16), { 186, 176 }, Side::Right);
    // Outside.
    named_point(cr, "ян-лин-цюань", outer(-8, 27), { 306, 40 }, Side::Right);
    named_point(cr, "цзу-сань-ли", outer(8, 47), { 306, 68 }, Side::Right);
    named_point(cr, "фэн-лун", outer(-2, 109), { 306, 108 }, Side::Right);
    named_point(cr, "кунь-лунь", foot_point(outer.foot(), -13, 22), { 226, 150 }, Side::Left);
    named_point(cr, "нэй-тин", foot_point(outer.foot(), 98, 48), { 330, 152 }, Side::Right);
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
    // Beside the spine: 0,5 цуня from the middle line (дин-чуань), 1,5 цуня
    // (фэн-мэнь, фэй-шу) and 3 цуня, by the shoulder blade (гао-хуан).
    label(cr, "да-чжуй", back(0, 64), { 60, 44 }, Side::Left, 10);
    label(cr, "дин-чуань", back(-8.5, 66), { 60, 72 }, Side::Left, 10);
    label(cr, "фэн-мэнь", back(-14, 84), { 60, 100 }, Side::Left, 10);
    label(cr, "фэй-шу", back(-14, 100), { 60, 128 }, Side::Left, 10);
    label(cr, "гао-хуан", back(-28, 116), { 60, 156 }, Side::Left, 10);
    point_mark(cr, back(0, 64), 3.2);
    for (double side : { -1.0, 1.0 }) {
        point_mark(cr, back(side * 8.5, 66), 2.4);
        point_mark(cr, back(side * 14, 84), 3.2);
        point_mark(cr, back(side * 14, 100), 3.2);
        point_mark(cr, back(side * 28, 116), 3.2);
        point_mark(cr, front(side * 40, 82), 3.5);
    }
    named_point(cr, "тянь-ту", front(0, 66), { 340, 44 }, Side::Right, 10);
    named_point(cr, "шань-чжун", front(0, 118), { 340, 150 }, Side::Right, 10);
    label(cr, "чжун-фу", front(40, 82), { 340, 96 }, Side::Right, 10);
}

// The whole back, hands and all, small on the left with the neck framed, and
// the framed part enlarged beside it, where the points of a pair lie far
// enough apart to tell фэн-чи (out to the sides) from тянь-чжу (nearer the
// middle). The points of the right side are named; their mirror images on
// the left are marked.
void draw_neck_points(cairo_t* cr)
{
    Place const whole { 50, 44, 0.4 };
    draw_body(cr, torso(whole.ox, whole.oy, whole.s));
    torso_back_details(cr, whole.ox, whole.oy, whole.s);
    Box const enlarged { 100, 8, 200, 246 };
    Place const at { enlarged.cx(), enlarged.y - 64, 2.0 };
    // The same part of the back, nominal x ±50 and y from 32, on the small figure.
    Box const framed_part { whole(-50, 32).x, whole(0, 32).y, enlarged.w / at.s * whole.s,
        enlarged.h / at.s * whole.s };
    cairo_save(cr);
    // Lines from the frame on the small figure to the enlarged view.
    set_color(cr, palette::gold_dark, 0.7);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, framed_part.right(), framed_part.y);
    cairo_line_to(cr, enlarged.x, enlarged.y);
    cairo_move_to(cr, framed_part.right(), framed_part.bottom());
    cairo_line_to(cr, enlarged.x, enlarged.bottom());
    cairo_stroke(cr);
    cairo_rectangle(cr, framed_part.x, framed_part.y, framed_part.w, framed_part.h);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    rounded_rect(cr, enlarged, 6);
    cairo_clip(cr);
    cairo_rectangle(cr, enlarged.x, enlarged.y, enlarged.w, enlarged.h);
    set_color(cr, rgb8(250, 242, 214));
    cairo_fill(cr);
    draw_body(cr, torso(at.ox, at.oy, at.s));
    torso_back_details(cr, at.ox, at.oy, at.s);
    cairo_restore(cr);
    rounded_rect(cr, enlarged, 6);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    named_point(cr, "фэн-чи", at(12, 48), { 308, 34 }, Side::Right);
    named_point(cr, "тянь-чжу", at(6, 53), { 308, 58 }, Side::Right);
    named_point(cr, "цзянь-цзин", at(44, 72), { 308, 90 }, Side::Right);
    named_point(cr, "да-чжуй", at(0, 64), { 308, 132 }, Side::Right);
    named_point(cr, "цзянь-вай-шу", at(30, 86), { 308, 170 }, Side::Right);
    named_point(cr, "тянь-цзун", at(26, 112), { 308, 226 }, Side::Right);
    for (double x : { -12.0, -6.0 })
        point_mark(cr, at(x, x == -12.0 ? 48 : 53));
    point_mark(cr, at(-44, 72));
    point_mark(cr, at(-30, 86));
    point_mark(cr, at(-26, 112));
}

// The loin from the back and the belly from the front, from the shoulder
// blades to the hips. A цунь is as on the trunk map: шэнь-шу and да-чан-шу
// lie 1,5 цуня beside the spine (at the waist and at the top of the pelvis),
// тянь-шу 2 цуня beside the navel, ци-хай 1,5 цуня below it.
void draw_loin_belly_points(cairo_t* cr)
{
    Place const back { 100, -80, 0.95 };
    Place const front { 300, -80, 0.95 };
    cairo_save(cr);
    cairo_rectangle(cr, 4, 4, 392, 254);
    cairo_clip(cr);
    draw_body(cr, torso(back.ox, back.oy, back.s));
    torso_back_details(cr, back.ox, back.oy, back.s);
    draw_body(cr, torso(front.ox, front.oy, front.s));
    torso_front_details(cr, front.ox, front.oy, front.s);
    cairo_restore(cr);
    text_centered(cr, "поясница", back.ox, 16, Face::SansBold, 12, ink::text);
    text_centered(cr, "живот", front.ox, 16, Face::SansBold, 12, ink::text);
    named_point(cr, "шэнь-шу", back(-14, 198), { 76, 220 }, Side::Left);
    leader(cr, { 76, 220 }, back(14, 198));
    point_mark(cr, back(14, 198));
    named_point(cr, "да-чан-шу", back(-14, 226), { 124, 240 }, Side::Right);
    leader(cr, { 124, 240 }, back(14, 226));
    point_mark(cr, back(14, 226));
    named_point(cr, "тянь-шу", front(-19, 205), { 276, 220 }, Side::Left);
    leader(cr, { 276, 220 }, front(19, 205));
    point_mark(cr, front(19, 205));
    named_point(cr, "ци-хай", front(0, 219), { 324, 240 }, Side::Right);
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
    note(cr, "вокруг пупка", 392, 54, Side::Right, 12, ink::second);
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
    note(cr, "над глазом — к виску", 14, 64, Side::Left, 12, ink::stroke);
    note(cr, "под глазом — к носу", 386, 64, Side::Right, 12, ink::second);
    label(cr, "цзин-мин", at(14, -12), { 300, 236 }, Side::Right);
    label(cr, "тай-ян", at(-57, -16), { 60, 236 }, Side::Left);
}

}
