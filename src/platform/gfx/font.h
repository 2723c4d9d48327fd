#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// One glyph as a 1-bit mask (one byte a pixel, 0 or 1) placed in the text cell.
struct Glyph {
    int advance { 0 }; // pen advance in pixels
    int left { 0 }; // x of the mask's first column from the pen position
    int top { 0 }; // y of the mask's first row from the top of the cell
    int width { 0 };
    int height { 0 };
    std::vector<std::uint8_t> mask;
};

// A screen font for CP1251 text: every byte has its glyph, rasterised once.
class GlyphFont {
public:
    GlyphFont() = default;
    GlyphFont(int height, int ascent, std::array<Glyph, 256> glyphs);

    // Height of the text cell (ascent plus descent); every line of text is this tall.
    int height() const { return m_height; }
    int ascent() const { return m_ascent; }
    const Glyph& glyph(std::uint8_t byte) const { return m_glyphs[byte]; }

    int text_width(std::string_view cp1251) const;

private:
    int m_height { 0 };
    int m_ascent { 0 };
    std::array<Glyph, 256> m_glyphs {};
};

}
