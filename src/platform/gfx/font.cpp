/*
 * Measures CP1251 text for a GlyphFont as the sum of each byte's glyph advance, clamped to the int
 * range.
 */
#include "platform/gfx/font.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

GlyphFont::GlyphFont(int height, int ascent, std::array<Glyph, 256> glyphs)
    : m_height(height)
    , m_ascent(ascent)
    , m_glyphs(std::move(glyphs))
{
}

int GlyphFont::text_width(std::string_view cp1251) const
{
    // Summed wide: a line of hundreds of megabytes must not overflow.
    std::int64_t width = 0;
    // Each byte indexes the 256-entry table directly; the cast keeps bytes above 127 from going
    // negative.
    for (char c : cp1251)
        width += m_glyphs[static_cast<std::uint8_t>(c)].advance;
    return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
}

}
