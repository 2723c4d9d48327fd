// Captions laid over pictures: the text is composed on the scratch bitmap and
// laid onto the target with an AND of its mask and an OR of its colour layer,
// so that only the strokes (and, raised, their edge) change the target.

#include "app/form1.h"

#include "platform/gfx/raster.h"

#include <algorithm>

using platform::copy_rect;
using platform::CopyMode;
using platform::fill_rect;

namespace {

// How many leading characters of `text` start left of `width` when written from x 1.
std::size_t characters_within(const platform::GlyphFont& font, std::string_view text, int width)
{
    int pen = 1;
    std::size_t count = 0;
    while (count < text.size() && pen < width) {
        pen += font.glyph(static_cast<std::uint8_t>(text[count])).advance;
        ++count;
    }
    return count;
}

int width_with_blank(const platform::GlyphFont& font, std::string_view text)
{
    return font.text_width(text) + font.glyph(' ').advance;
}

}

void TForm1::Text3D(
    platform::Bitmap& Canvas, int X, int Y, std::string_view Text, platform::TColor Color, int Width)
{
    platform::Bitmap& S = CaptionBitmap;
    const platform::GlyphFont& font = *S.canvas().font;
    int const H = S.height();
    int const half = H / 2;
    int const W = font.text_width(Text);
    int const TH = font.height();
    int const E = W + 10;
    platform::Pixel const color = platform::to_pixel(Color);
    m_scratch_holds_text = false;

    fill_rect(S, { 0, 0, E, half }, platform::black_pixel);
    fill_rect(S, { 0, half, E, H }, platform::white_pixel);
    platform::draw_text(S, 1, 0, Text, font, color, platform::black_pixel);
    platform::draw_text(S, 1, half, Text, font, platform::black_pixel, platform::white_pixel);
    platform::draw_text(S, 1, half + 25, Text, font, platform::black_pixel, platform::white_pixel);
    platform::draw_text(S, 0, half + 1, Text, font, platform::black_pixel, platform::white_pixel);

    // The mask: every stroke pixel at its place, one below and one below-left.
    // The text written at (0, half + 1) above already holds the strokes one
    // below-left, so ANDing the clean copy there as well would change nothing.
    platform::Rect const clean { 0, half + 25, E, half + 25 + TH };
    copy_rect(S, { 0, half, E, half + TH }, S, clean, CopyMode::And);
    copy_rect(S, { 0, half + 1, E, half + 1 + TH }, S, clean, CopyMode::And);
    S.canvas().copy_mode = CopyMode::Copy;

    if (width_with_blank(font, Text) < Width)
        Width = width_with_blank(font, Text);
    platform::Rect const target { X + 1, Y, X + Width, Y + TH + 1 };
    copy_rect(Canvas, target, S, { 1, half, Width, half + TH + 1 }, CopyMode::And);
    copy_rect(Canvas, target, S, { 1, 0, Width, TH + 1 }, CopyMode::Or);
    Canvas.canvas().copy_mode = CopyMode::Copy;
}

void TForm1::Text3D2(
    platform::Bitmap& Canvas, int X, int Y, std::string_view Text, platform::TColor Color, int Width)
{
    platform::Bitmap& S = CaptionBitmap;
    const platform::GlyphFont& font = *S.canvas().font;
    int const H = S.height();
    int const half = H / 2;
    int const TH = font.height();

    // Only what the two copies below read needs preparing: the rows of the
    // text, and of the text only the characters that start within the clip.
    // The scrolling title keeps its text for four frames while only its place
    // changes; the scratch then already holds exactly this composition.
    std::size_t const needed = characters_within(font, Text, Width);
    bool const prepared = m_scratch_holds_text && m_scratch_font == &font && m_scratch_color == Color
        && needed <= m_scratch_text.size() && Text.starts_with(m_scratch_text);
    if (!prepared) {
        // A few characters more than needed, as the title's clip widens by two
        // pixels a frame while its text stays.
        std::string_view const laid = Text.substr(0, characters_within(font, Text, Width + 8));
        // Past the laid characters the copies read no further than the width
        // of the whole text plus ten (E when the text is not cut).
        int const laid_right = 1 + font.text_width(laid);
        int const right = laid_right + 9;
        fill_rect(S, { 0, 0, 1, std::min(TH, half) }, platform::black_pixel);
        fill_rect(S, { laid_right, 0, right, std::min(TH, half) }, platform::black_pixel);
        fill_rect(S, { 0, half, 1, std::min(half + TH, H) }, platform::white_pixel);
        fill_rect(S, { laid_right, half, right, std::min(half + TH, H) }, platform::white_pixel);
        platform::draw_text(S, 1, 0, laid, font, platform::to_pixel(Color), platform::black_pixel);
        platform::draw_text(S, 1, half, laid, font, platform::black_pixel, platform::white_pixel);
        m_scratch_holds_text = true;
        m_scratch_font = &font;
        m_scratch_color = Color;
        m_scratch_text.assign(laid);
    }
    S.canvas().copy_mode = CopyMode::Copy;

    if (width_with_blank(font, Text) < Width)
        Width = width_with_blank(font, Text);
    platform::Rect const target { X + 1, Y, X + Width, Y + TH };
    copy_rect(Canvas, target, S, { 1, half, Width, half + TH }, CopyMode::And);
    copy_rect(Canvas, target, S, { 1, 0, Width, TH }, CopyMode::Or);
    Canvas.canvas().copy_mode = CopyMode::Copy;
}
