#pragma once

// The screen a failure that ends the program leaves in its own window, drawn
// with its own font: the message is readable whatever the desktop's message
// boxes can draw.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Bitmap;
class GlyphFont;
}

// Draws the 800×600 error screen on `screen`: a title, `message` (UTF-8)
// wrapped to the screen's width, and how to close the program.
void draw_error_screen(platform::Bitmap& screen, const platform::GlyphFont& font, std::string_view message);

// `cp1251` broken into lines no wider than `width` pixels: at spaces and line
// feeds where it can, inside a word (a long path) where it must.
std::vector<std::string> wrap_text(std::string_view cp1251, const platform::GlyphFont& font, int width);
