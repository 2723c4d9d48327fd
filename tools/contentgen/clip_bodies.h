#pragma once

// The still drawing a technique clip plays over: the part of the body its
// hands work on, laid out on the 320x194 picture above the caption strip.

#include "clip_moves.h"

#include <cairo.h>

namespace contentgen::clip {

inline constexpr double picture_height = 194; // the caption strip takes the rest

void draw_clip_body(cairo_t* cr, Body body);

}
