#pragma once

// Small text helpers the layers share: what fits a width, and a caption
// without the blanks the catalogue pads it with.

#include "platform/gfx/font.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The longest beginning of `text` (CP1251) that fits in `width` pixels.
inline std::string_view fitted_text(const platform::GlyphFont& font, std::string_view text, int width)
{
    int used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        used += font.glyph(static_cast<std::uint8_t>(text[i])).advance;
        if (used > width)
            return text.substr(0, i);
    }
    return text;
}

inline std::string_view trimmed_blanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
