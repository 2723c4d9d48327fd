#pragma once

// The masseur at the couch of the clip that shows how the arms and the
// trunk work together: behind the couch, facing the patient's head, he
// leans further forward as his palms glide up the back, so that the weight
// of the body, not the arms alone, carries the stroke.

#include "art_common.h"

#include <cairo.h>

#include <vector>

namespace contentgen::clip {

// The patient on the couch, smaller, with room above and beside for the masseur.
void draw_couch_scene(cairo_t* cr);

// Where the palms glide on the patient's back, from the waist up to the
// shoulders (the stroke), and back a little above it.
std::vector<art::Pt> masseur_stroke_path();

// The masseur with his palms at `hands` (a point of the stroke's path), the
// patient drawn over his legs and under his arms.
void draw_masseur_at_couch(cairo_t* cr, art::Pt hands);

}
