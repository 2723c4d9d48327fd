#include "art_positions.h"

#include "art_feet.h"
#include "art_figures.h"

#include <array>
#include <utility>

namespace contentgen::art {

void draw_couch(cairo_t* cr, double legs)
{
    cairo_rectangle(cr, 40, 184, 10, legs);
    cairo_rectangle(cr, 350, 184, 10, legs);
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

// The palm, the fingers together and a little bent, the thumb along them.
void draw_resting_hand(cairo_t* cr, Pt wrist)
{
    double const x = wrist.x;
    double const y = wrist.y;
    Pieces hand;
    hand.push_back([=](cairo_t* c) {
        std::array<Pt, 9> const outline { { { x - 2, y - 5 }, { x + 8, y - 6 }, { x + 16, y - 4 }, { x + 24, y - 1 },
            { x + 29, y + 3 }, { x + 27, y + 6 }, { x + 16, y + 6 }, { x + 6, y + 6 }, { x - 2, y + 5 } } };
        smooth_path(c, outline, true);
    });
    draw_body(cr, hand);
    cairo_save(cr);
    set_color(cr, ink::detail, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke_curve(cr, { x + 4, y - 2 }, { x + 10, y - 1 }, { x + 15, y + 1 }); // the thumb
    stroke_line(cr, { x + 15, y + 1 }, { x + 15, y + 5 });
    stroke_line(cr, { x + 22, y + 1 }, { x + 22, y + 5 });
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_prone_on_couch(cairo_t* cr, double couch_legs)
{
    draw_couch(cr, couch_legs);
    Pt const roll = prone_roll;
    draw_roll(cr, roll, 11);
    // The shin rises from the knee to the ankle laid on the roll; the foot
    // hangs over it, the toes down towards the couch.
    Pt const knee { 300, 160 };
    Pt const ankle { roll.x - 2, roll.y - 11 - 5 };
    FootPose const foot_pose { ankle.x + 2, ankle.y, 0.2, -2.09, FootView::Outer, Toes::Left };
    Pieces body;
    body.push_back([](cairo_t* c) { ellipse(c, 60, 152, 23, 18); });
    body.push_back([](cairo_t* c) { capsule(c, { 78, 154 }, 20, { 96, 152 }, 26); });
    body.push_back([](cairo_t* c) {
        std::array<Pt, 12> const trunk { { { 86, 146 }, { 104, 136 }, { 140, 134 }, { 180, 138 }, { 204, 145 },
            { 228, 131 }, { 252, 133 }, { 268, 146 }, { 276, 162 }, { 270, 170 }, { 150, 170 }, { 86, 168 } } };
        smooth_path(c, trunk, true);
    });
    body.push_back([=](cairo_t* c) { capsule(c, { 252, 158 }, 24, knee, 19); });
    body.push_back([=](cairo_t* c) { capsule(c, knee, 18, ankle, 10); });
    for (Piece& piece : foot(foot_pose))
        body.push_back(std::move(piece));
    draw_body(cr, body);
    foot_details(cr, foot_pose);
    // The near arm along the body, the hand beside the hip.
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 104, 150 }, 16, { 162, 158 }, 12); });
    arm.push_back([](cairo_t* c) { capsule(c, { 162, 158 }, 12, { 214, 163 }, 9); });
    draw_body(cr, arm);
    draw_resting_hand(cr, { 214, 163 });
    set_color(cr, ink::hair);
    ellipse(cr, 54, 145, 19, 13);
    cairo_fill(cr);
}

void draw_supine_on_couch(cairo_t* cr)
{
    draw_couch(cr);
    Pt const roll = supine_roll;
    draw_roll(cr, roll, 13);
    Pt const knee { 268, 137 };
    Pt const ankle { 336, 160 };
    // The heel on the couch, the toes up.
    FootPose const foot_pose { ankle.x + 1, ankle.y - 1, 0.2, -1.42, FootView::Outer, Toes::Right };
    Pieces body;
    body.push_back([](cairo_t* c) { ellipse(c, 60, 152, 22, 18); });
    body.push_back([](cairo_t* c) { capsule(c, { 80, 156 }, 18, { 98, 156 }, 24); });
    body.push_back([](cairo_t* c) { capsule(c, { 112, 154 }, 38, { 210, 157 }, 36); });
    body.push_back([=](cairo_t* c) { capsule(c, { 212, 156 }, 32, knee, 22); });
    body.push_back([=](cairo_t* c) { capsule(c, knee, 22, ankle, 11); });
    for (Piece& piece : foot(foot_pose))
        body.push_back(std::move(piece));
    draw_body(cr, body);
    foot_details(cr, foot_pose);
    Pieces arm;
    arm.push_back([](cairo_t* c) { capsule(c, { 108, 154 }, 15, { 160, 158 }, 12); });
    arm.push_back([](cairo_t* c) { capsule(c, { 160, 158 }, 12, { 206, 161 }, 9); });
    draw_body(cr, arm);
    draw_resting_hand(cr, { 206, 161 });
    // Face up: the nose and the hair at the back of the head.
    polygon(cr, { { 58, 134 }, { 64, 126 }, { 66, 136 } });
    set_color(cr, ink::skin);
    cairo_fill(cr);
    set_color(cr, ink::hair);
    ellipse(cr, 52, 160, 16, 10);
    cairo_fill(cr);
}

}
