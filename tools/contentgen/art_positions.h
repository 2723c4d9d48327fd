#pragma once

// The patient on the couch, seen from the side, head at the left: lying on
// the front with a roll under the ankles, or on the back with a roll under
// the knees. The pictures of positions label them; the clip of the
// masseur's work draws the first smaller, behind his arms.

#include "art_common.h"

#include <cairo.h>

namespace contentgen::art {

// The couch's top is at y 170, from x 26 to 374; its legs, 62 long unless
// asked otherwise, stand below it from y 184.
inline constexpr Pt prone_roll { 346, 158 };
inline constexpr Pt supine_roll { 268, 157 };

void draw_couch(cairo_t* cr, double legs = 62);
void draw_roll(cairo_t* cr, Pt centre, double radius);

// A hand lying on the couch seen from its thumb's side, from the wrist
// towards +x.
void draw_resting_hand(cairo_t* cr, Pt wrist);

// The couch, the roll and the person, face down, arms along the body, the
// shins on the roll and the feet hanging over it. The back's top runs from
// the shoulders at (104, 136) over the waist at (204, 145) to the buttocks
// at (240, 131).
void draw_prone_on_couch(cairo_t* cr, double couch_legs = 62);

// The couch, the roll and the person, face up, the knees on the roll and the
// heels on the couch.
void draw_supine_on_couch(cairo_t* cr);

}
