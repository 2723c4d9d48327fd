#pragma once

// The drawings of the illustrations, each onto the 400x300 paper above the
// caption band (the caption and the key are added by write_illustration).

#include <cairo.h>

namespace contentgen::art {

// Technique: strokes, positions, massage lines.
void draw_stroking(cairo_t* cr);
void draw_rubbing(cairo_t* cr);
void draw_kneading(cairo_t* cr);
void draw_percussion(cairo_t* cr);
void draw_prone(cairo_t* cr);
void draw_supine(cairo_t* cr);
void draw_seated(cairo_t* cr);
void draw_back_lines(cairo_t* cr);
void draw_limb_lines(cairo_t* cr);
void draw_face_lines(cairo_t* cr);

// Points, self-massage, abdomen, eyes.
void draw_head_points(cairo_t* cr);
void draw_face_points(cairo_t* cr);
void draw_hand_points(cairo_t* cr);
void draw_leg_points(cairo_t* cr);
void draw_trunk_points(cairo_t* cr);
void draw_neck_points(cairo_t* cr);
void draw_loin_belly_points(cairo_t* cr);
void draw_head_self_massage(cairo_t* cr);
void draw_abdomen(cairo_t* cr);
void draw_eyes(cairo_t* cr);

// Zones and special kinds of massage.
void draw_segments(cairo_t* cr);
void draw_child(cairo_t* cr);
void draw_cupping(cairo_t* cr);
void draw_sport_rubbing(cairo_t* cr);
void draw_shiatsu(cairo_t* cr);

}
