#pragma once

#include "platform/gfx/font.h"

namespace platform::freetype {

// The two screen faces the program writes with.
enum class ScreenFace {
    Caption, // the proportional caption and page face ("MS Sans Serif", 8 points)
    System, // the fixed-pitch status-line face, 8 pixels a character ("System")
};

// Finds the face through fontconfig and rasterises every CP1251 character
// once, as a crisp 1-bit mask. Throws platform::Error when no font is found.
GlyphFont load_screen_font(ScreenFace face);

}
