#include "platform/freetype/screen_fonts.h"

#include "platform/encoding/cp1251.h"
#include "platform/error.h"
#include "platform/handle.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <string>

namespace platform::freetype {

namespace {

struct FaceChoice {
    const char* pattern; // fontconfig pattern of the face we want
    const char* fallback; // a face that Debian always has
    int pixel_size;
    int fixed_advance; // 0 for proportional faces
};

constexpr FaceChoice caption_face { "DejaVu Sans:pixelsize=11", "Sans:pixelsize=11", 11, 0 };
constexpr FaceChoice system_face { "Terminus:pixelsize=16", "DejaVu Sans Mono:pixelsize=13", 16, 8 };

using LibraryHandle = Handle<std::remove_pointer_t<FT_Library>, FT_Done_FreeType>;
using FaceHandle = Handle<std::remove_pointer_t<FT_Face>, FT_Done_Face>;
using PatternHandle = Handle<FcPattern, FcPatternDestroy>;

// The file of the best match, and whether its family is the one asked for.
std::string match_font_file(const char* pattern_text, bool& exact_family)
{
    PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text)));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return {};
    FcChar8* wanted_family = nullptr;
    FcChar8* family = nullptr;
    exact_family = FcPatternGetString(pattern.get(), FC_FAMILY, 0, &wanted_family) == FcResultMatch
        && FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch
        && std::string(reinterpret_cast<char*>(wanted_family)) == reinterpret_cast<char*>(family);
    return reinterpret_cast<char*>(file);
}

void set_size(FT_Face face, int pixel_size)
{
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - pixel_size)
                < std::abs(face->available_sizes[best].height - pixel_size))
                best = i;
        }
        FT_Select_Size(face, best);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
}

Glyph render_glyph(FT_Face face, char32_t code_point, int ascent, int fixed_advance)
{
    Glyph glyph;
    if (code_point == 0
        || FT_Load_Char(face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = fixed_advance ? fixed_advance : static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = ascent - slot->bitmap_top;
    glyph.mask.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            bool on = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                on = (row[x >> 3] >> (7 - (x & 7))) & 1;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                on = row[x] >= 128;
            glyph.mask[static_cast<std::size_t>(y) * glyph.width + x] = on ? 1 : 0;
        }
    }
    return glyph;
}

}

GlyphFont load_screen_font(ScreenFace which)
{
    const FaceChoice& choice = which == ScreenFace::Caption ? caption_face : system_face;
    FcInit();
    bool exact = false;
    std::string file = match_font_file(choice.pattern, exact);
    int pixel_size = choice.pixel_size;
    if (!exact) {
        bool ignored = false;
        file = match_font_file(choice.fallback, ignored);
        if (which == ScreenFace::System)
            pixel_size = 13;
    }
    if (file.empty())
        throw Error(std::string("Не найден шрифт «") + choice.pattern + "» (fontconfig)");

    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0)
        throw Error("Не удаётся запустить FreeType");
    LibraryHandle library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), 0, &raw_face) != 0)
        throw Error("FreeType не может открыть шрифт " + file);
    FaceHandle face(raw_face);
    set_size(face.get(), pixel_size);

    int const ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int const descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    std::array<Glyph, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        char32_t const cp = cp1251_to_unicode(static_cast<std::uint8_t>(byte));
        glyphs[byte] = render_glyph(face.get(), cp, ascent, choice.fixed_advance);
    }
    return GlyphFont(ascent + descent, ascent, std::move(glyphs));
}

}
