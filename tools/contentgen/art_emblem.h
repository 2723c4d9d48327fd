#pragma once

// The program's emblem: two open hands cupped around a warm sun on a dark
// round badge with a gold rim. Drawn in vector form so that one routine
// serves the desktop icons (48 to 512 pixels), the intro and the screens.

#include <cairo.h>

namespace contentgen {

// Draws the emblem centred on (cx, cy), `size` pixels across (the badge's
// diameter). The current path is left empty and the context's state as it was.
void draw_emblem(cairo_t* cr, double cx, double cy, double size);

}
