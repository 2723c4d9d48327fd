#pragma once

// A screen font made up for the fuzz targets: every byte has a glyph of its
// own size and place, some reaching left of the pen or below the cell and
// some of no width, as real fonts have. Built once, without FreeType.

#include "platform/gfx/font.h"

#include <array>
#include <cstdint>

namespace fuzz {

inline const platform::GlyphFont& test_font()
{
    static const platform::GlyphFont font = [] {
        std::array<platform::Glyph, 256> glyphs;
        for (int b = 0; b < 256; ++b) {
            platform::Glyph& glyph = glyphs[b];
            glyph.advance = b % 10;
            glyph.left = b % 3 - 1;
            glyph.top = b % 4;
            glyph.width = b % 9;
            glyph.height = b % 15;
            glyph.mask.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
            for (std::size_t i = 0; i < glyph.mask.size(); ++i)
                glyph.mask[i] = static_cast<std::uint8_t>((i * 7 + b) % 3 == 0);
        }
        return platform::GlyphFont(13, 10, glyphs);
    }();
    return font;
}

}
