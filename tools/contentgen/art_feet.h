#pragma once

// Feet for the illustrations and the atlas: a foot seen from the front (the
// toes towards the viewer), from behind (the heel), and from the side, its
// inner side with the arch and the big toe or its outer side with the little
// toe. Every foot has its toes.

#include "art_figures.h"

namespace contentgen::art {

enum class FootView {
    Front,
    Back,
    Inner, // from the side of the big toe: the arch shows
    Outer, // from the side of the little toe: the sole lies flat
};

// Which way the toes point in a side view, before the turn.
enum class Toes {
    Left,
    Right,
};

// A foot standing on its sole before the turn `angle` (radians, clockwise)
// about the ankle (x, y), the middle of the leg where it meets the foot. At
// s = 1 it is 60 pixels from there down to the sole; in a side view 150 from
// the back of the heel to the tips of the toes. The leg above is not drawn.
struct FootPose {
    double x { 0 };
    double y { 0 };
    double s { 1 };
    double angle { 0 };
    FootView view { FootView::Front };
    Toes toes { Toes::Right };
};

Pieces foot(const FootPose& pose);
// Toes, nails, ankle bones, the arch, the heel's tendon.
void foot_details(cairo_t* cr, const FootPose& pose);
void draw_foot(cairo_t* cr, const FootPose& pose);

// Where the nominal point (x, y) of a foot lies on the picture: the ankle at
// the origin, the sole at y 60; in a side view the toes towards +x, the back
// of the heel at x -30 and the tips of the toes at x 121.
Pt foot_point(const FootPose& pose, double x, double y);

}
