#pragma once

#include "platform/gfx/bitmap.h"

#include <string_view>

namespace platform {

class GlyphFont;

// Every operation clips to the destination bitmap (negative coordinates
// included) and reports what it wrote to the bitmap's damage tracker.

// Copies `src_rect` of `src` onto `dst_rect` of `dst`, stretched (nearest
// pixel) when the two differ in size. Source pixels outside `src` are skipped.
void copy_rect(Bitmap& dst, Rect dst_rect, const Bitmap& src, Rect src_rect, CopyMode mode = CopyMode::Copy);

void fill_rect(Bitmap& dst, Rect rect, Pixel color);

// Brings `rect` of `dst` to what `src` (of the same size) holds there, writing
// and reporting only the bands of rows whose pixels differ, each as narrow as
// the differences in it.
void copy_changes(Bitmap& dst, const Bitmap& src, Rect rect);

// Writes CP1251 text with its top-left cell corner at x, y: the cell (text
// width by font height) is filled with `background`, the strokes in `color`.
void draw_text(
    Bitmap& dst, int x, int y, std::string_view cp1251, const GlyphFont& font, Pixel color, Pixel background);

// A line from `from` up to, not including, `to`, `width` pixels thick.
void draw_line(Bitmap& dst, Point from, Point to, Pixel color, int width = 1);

// A rectangle outlined with the pen and filled with the brush; the outline of
// a one-pixel pen lies on the left and top edges and on right − 1 and bottom − 1.
void draw_rectangle(Bitmap& dst, Rect rect, Pixel pen, int pen_width, Pixel brush);

}
