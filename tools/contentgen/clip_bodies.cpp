#include "clip_bodies.h"

#include "art_figures.h"
#include "art_hands.h"
#include "clip_masseur.h"

#include <array>

namespace contentgen::clip {

namespace {

using namespace art;

void back(cairo_t* cr)
{
    draw_body(cr, torso(160, 2, 0.64));
    torso_back_details(cr, 160, 2, 0.64);
}

// Lying on the front on a couch, seen from the side, the head at the left
// turned down: the shoulder blades, the dip of the waist and the buttocks.
void prone_side(cairo_t* cr)
{
    rounded_rect(cr, { -10, 150, 340, 16 }, 5);
    set_color(cr, ink::cloth);
    cairo_fill(cr);
    Pieces body;
    body.push_back([](cairo_t* c) {
        std::array<Pt, 11> const outline { { { 48, 112 }, { 70, 94 }, { 100, 86 }, { 140, 88 }, { 180, 96 },
            { 224, 102 }, { 262, 86 }, { 300, 82 }, { 340, 96 }, { 340, 152 }, { 48, 152 } } };
        smooth_path(c, outline, true);
    });
    body.push_back([](cairo_t* c) { capsule(c, { 36, 124 }, 30, { 70, 120 }, 36); }); // the neck
    body.push_back([](cairo_t* c) { ellipse(c, 26, 126, 25, 22); }); // the head
    draw_body(cr, body);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 80, 124 }, 19, { 172, 140 }, 13); });
    arm.push_back([](cairo_t* c) { ellipse(c, 178, 141, 8, 6); });
    draw_body(cr, arm);
    cairo_save(cr);
    ellipse(cr, 26, 126, 25, 22);
    cairo_clip(cr);
    // The hair over the crown (to the left) and the back of the head (up).
    cairo_move_to(cr, -4, 150);
    cairo_curve_to(cr, 4, 126, 24, 112, 56, 106);
    cairo_line_to(cr, 56, 96);
    cairo_line_to(cr, -4, 96);
    cairo_close_path(cr);
    set_color(cr, ink::hair);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    set_color(cr, ink::detail, 0.6);
    cairo_set_line_width(cr, 1.1);
    stroke_curve(cr, { 76, 100 }, { 108, 92 }, { 140, 100 }); // the shoulder blade
    stroke_curve(cr, { 276, 112 }, { 300, 104 }, { 328, 110 });
    cairo_stroke(cr);
    cairo_restore(cr);
}

void thigh(cairo_t* cr)
{
    Place const at { -6, -26, 0.78 };
    draw_body(cr, thigh_side(at));
    thigh_side_details(cr, at);
}

void hand_back(cairo_t* cr)
{
    draw_hand(cr, { 160, 86, 0.78, 0, Thumb::Right, HandFace::Back, 140 });
    named_point(cr, "хэ-гу", he_gu_point, { 250, 130 }, Side::Right, 12);
}

// The back of the head on the neck, the shoulders below.
void head(cairo_t* cr)
{
    Pieces shoulders;
    shoulders.push_back([](cairo_t* c) {
        std::array<Pt, 8> const outline { { { 126, 150 }, { 90, 164 }, { 40, 176 }, { 10, 200 }, { 310, 200 },
            { 280, 176 }, { 230, 164 }, { 194, 150 } } };
        smooth_path(c, outline, true);
    });
    draw_body(cr, shoulders);
    draw_body(cr, head_back(160, 70, 0.8));
    head_back_details(cr, 160, 70, 0.8);
}

void abdomen(cairo_t* cr)
{
    draw_body(cr, torso(160, -118, 1.0));
    torso_front_details(cr, 160, -118, 1.0);
}

void face(cairo_t* cr)
{
    draw_body(cr, face_front(160, 84, 0.78));
    face_front_details(cr, 160, 84, 0.78);
}

}

void draw_clip_body(cairo_t* cr, Body body)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, frame_width, picture_height);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (body) {
    case Body::Back:
        back(cr);
        break;
    case Body::ProneSide:
        prone_side(cr);
        break;
    case Body::Thigh:
        thigh(cr);
        break;
    case Body::Hand:
        hand_back(cr);
        break;
    case Body::Head:
        head(cr);
        break;
    case Body::Abdomen:
        abdomen(cr);
        break;
    case Body::Face:
        face(cr);
        break;
    case Body::CouchSide:
        draw_couch_scene(cr);
        break;
    }
    cairo_restore(cr);
}

}
