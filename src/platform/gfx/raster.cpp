/*
 * Drawing into Bitmaps: rectangle copies (Copy, And or Or; one to one or nearest-pixel scaled),
 * copying only changed rows between two same-sized bitmaps, fills, opaque text cells, thick lines
 * and outlined rectangles. Each routine clips to the destination's rect() and reports what it
 * wrote through mark_dirty. The row loops work on rows already clipped, so they check no bounds.
 * Copies within one bitmap choose row and column order so that source pixels are read before they
 * are overwritten.
 */
#include "platform/gfx/raster.h"

#include "platform/gfx/font.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The three inner loops over one already-clipped row; on x86 a wider vector
// version is picked at run time where the processor has one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void copy_row_preclipped(Pixel* dst, const Pixel* src, int count, CopyMode mode)
{
    switch (mode) {
    case CopyMode::Copy:
        std::copy_n(src, count, dst);
        break;
    case CopyMode::And:
        for (int i = 0; i < count; ++i)
            dst[i] &= src[i];
        break;
    case CopyMode::Or:
        for (int i = 0; i < count; ++i)
            dst[i] |= src[i];
        break;
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void fill_row_preclipped(Pixel* dst, int count, Pixel color)
{
    for (int i = 0; i < count; ++i)
        dst[i] = color;
}

// The per-pixel form of the three modes, used where a row cannot go through copy_row_preclipped.
inline void combine(Pixel& dst, Pixel src, CopyMode mode)
{
    switch (mode) {
    case CopyMode::Copy:
        dst = src;
        break;
    case CopyMode::And:
        dst &= src;
        break;
    case CopyMode::Or:
        dst |= src;
        break;
    }
}

// Within one row of one bitmap a shift to the right must read each pixel
// before it is combined into, so this walks the row from its end.
void combine_row_backwards_preclipped(Pixel* dst, const Pixel* src, int count, CopyMode mode)
{
    for (int i = count - 1; i >= 0; --i)
        combine(dst[i], src[i], mode);
}

// dx and dy take a destination pixel to its source pixel. The area is clipped to the destination
// and to the source's bounds moved into destination coordinates. Example: dst_rect at (10,10),
// src_rect at (0,0), source 5 wide: dx = -10, so source columns 0..5 limit the area to columns
// 10..15.
void copy_unscaled(Bitmap& dst, Rect dst_rect, const Bitmap& src, Rect src_rect, CopyMode mode)
{
    // Shift the source rectangle with the destination while clipping both.
    int const dx = src_rect.left - dst_rect.left;
    int const dy = src_rect.top - dst_rect.top;
    Rect area = dst_rect.intersected(dst.rect());
    Rect const src_clip = src.rect().intersected(src_rect);
    area = area.intersected(
        { src_clip.left - dx, src_clip.top - dy, src_clip.right - dx, src_clip.bottom - dy });
    if (area.is_empty())
        return;
    int const count = area.width();
    // Within one bitmap a copy downwards walks the rows bottom up, so that no
    // source row is overwritten before it has been read.
    bool const bottom_up = &dst == &src && dy < 0;
    // Only a shift to the right within one row needs a backwards walk, and only for And and Or;
    // Copy goes through memmove, which handles overlap itself.
    bool const backwards = &dst == &src && dy == 0 && dx < 0;
    for (int i = 0; i < area.height(); ++i) {
        int const y = bottom_up ? area.bottom - 1 - i : area.top + i;
        Pixel* row = dst.scanline(y) + area.left;
        const Pixel* from = src.scanline(y + dy) + area.left + dx;
        if (mode == CopyMode::Copy)
            std::memmove(row, from, static_cast<std::size_t>(count) * sizeof(Pixel));
        else if (backwards)
            combine_row_backwards_preclipped(row, from, count, mode);
        else
            copy_row_preclipped(row, from, count, mode);
    }
    dst.mark_dirty(area);
}

// Nearest-pixel scaling: a destination offset o reads source offset o × sw / dw, floored and
// computed in 64 bits. Example: sw = 4, dw = 8: offsets 0..7 read 0,0,1,1,2,2,3,3.
void copy_scaled(Bitmap& dst, Rect dst_rect, const Bitmap& src, Rect src_rect, CopyMode mode)
{
    int const dw = dst_rect.width();
    int const dh = dst_rect.height();
    int const sw = src_rect.width();
    int const sh = src_rect.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    Rect const area = dst_rect.intersected(dst.rect());
    if (area.is_empty())
        return;
    // The source column of every destination column, worked out once per call;
    // a target wider than the table is done in strips of its width.
    constexpr int max_columns = 4096;
    std::array<int, max_columns> columns;
    for (int first = area.left; first < area.right; first += max_columns) {
        int const count = std::min(area.right - first, max_columns);
        for (int i = 0; i < count; ++i)
            columns[i] = src_rect.left
                + static_cast<int>(static_cast<long long>(first + i - dst_rect.left) * sw / dw);
        for (int y = area.top; y < area.bottom; ++y) {
            int const sy
                = src_rect.top + static_cast<int>(static_cast<long long>(y - dst_rect.top) * sh / dh);
            // Rows or columns that map outside the source leave the destination pixel as it was.
            if (sy < 0 || sy >= src.height())
                continue;
            const Pixel* from = src.scanline(sy);
            Pixel* row = dst.scanline(y) + first;
            for (int i = 0; i < count; ++i) {
                int const sx = columns[i];
                if (sx < 0 || sx >= src.width())
                    continue;
                combine(row[i], from[sx], mode);
            }
        }
    }
    dst.mark_dirty(area);
}

}

// Equal sizes take the direct path, which keeps overlapping copies within one bitmap correct; any
// size difference scales by nearest pixel.
void copy_rect(Bitmap& dst, Rect dst_rect, const Bitmap& src, Rect src_rect, CopyMode mode)
{
    if (dst_rect.width() == src_rect.width() && dst_rect.height() == src_rect.height())
        copy_unscaled(dst, dst_rect, src, src_rect, mode);
    else
        copy_scaled(dst, dst_rect, src, src_rect, mode);
}

// Brings dst up to date with src inside rect. In each differing row it copies only the span from
// the first to the last changed pixel, and it marks bands of rows, so an unchanged screen costs
// only comparisons.
void copy_changes(Bitmap& dst, const Bitmap& src, Rect rect)
{
    assert(dst.width() == src.width() && dst.height() == src.height());
    Rect const area = rect.intersected(dst.rect());
    if (area.is_empty())
        return;
    // Rows that differ, a few equal rows between them included, make one band;
    // a band closes after more equal rows than that.
    constexpr int EqualRowsInBand = 4;
    Rect band {};
    int equal_rows = 0;
    auto const count = static_cast<std::size_t>(area.width());
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel* from = src.scanline(y) + area.left;
        Pixel* to = dst.scanline(y) + area.left;
        if (std::memcmp(from, to, count * sizeof(Pixel)) == 0) {
            // equal_rows counts equal rows since the last differing one; the fifth closes the band
            // at that differing row. Equal rows met while no band is open are ignored.
            if (!band.is_empty() && ++equal_rows > EqualRowsInBand) {
                dst.mark_dirty(band);
                band = {};
            }
            continue;
        }
        std::size_t first = 0;
        // The row is known to differ, so both scans stop inside it. Example: a row differing at
        // pixels 2 and 6 copies pixels 2..6.
        while (from[first] == to[first])
            ++first;
        std::size_t last = count - 1;
        while (from[last] == to[last])
            --last;
        std::memcpy(to + first, from + first, (last - first + 1) * sizeof(Pixel));
        band = band.united(
            { area.left + static_cast<int>(first), y, area.left + static_cast<int>(last) + 1, y + 1 });
        equal_rows = 0;
    }
    if (!band.is_empty())
        dst.mark_dirty(band);
}

void fill_rect(Bitmap& dst, Rect rect, Pixel color)
{
    Rect const area = rect.intersected(dst.rect());
    if (area.is_empty())
        return;
    for (int y = area.top; y < area.bottom; ++y)
        fill_row_preclipped(dst.scanline(y) + area.left, area.width(), color);
    dst.mark_dirty(area);
}

// Draws one line of text as an opaque cell as wide as the text and font.height() tall, with y its
// top. The cell is filled with background first; then the set mask bytes of each glyph are painted
// in color. Glyph parts outside the cell or the bitmap are cut off.
void draw_text(
    Bitmap& dst, int x, int y, std::string_view cp1251, const GlyphFont& font, Pixel color, Pixel background)
{
    int const width = font.text_width(cp1251);
    Rect const cell { x, y, x + width, y + font.height() };
    Rect const area = cell.intersected(dst.rect());
    if (area.is_empty())
        return;
    for (int row = area.top; row < area.bottom; ++row)
        fill_row_preclipped(dst.scanline(row) + area.left, area.width(), background);
    int pen = x;
    for (char c : cp1251) {
        const Glyph& glyph = font.glyph(static_cast<std::uint8_t>(c));
        int const gx = pen + glyph.left;
        int const gy = y + glyph.top;
        Rect const glyph_area = Rect { gx, gy, gx + glyph.width, gy + glyph.height }.intersected(area);
        for (int row = glyph_area.top; row < glyph_area.bottom; ++row) {
            // Mask rows are width bytes long; row - gy and col - gx index from the mask's own
            // corner even when clipping removed its first rows or columns.
            const std::uint8_t* bits = glyph.mask.data() + static_cast<std::size_t>(row - gy) * glyph.width;
            Pixel* out = dst.scanline(row);
            for (int col = glyph_area.left; col < glyph_area.right; ++col) {
                if (bits[col - gx])
                    out[col] = color;
            }
        }
        pen += glyph.advance;
    }
    dst.mark_dirty(area);
}

// Bresenham's line stamps a square dot width pixels wide at each step. half puts the extra pixel
// of even widths right and below: width 3 covers x-1..x+1, width 4 covers x-1..x+2.
void draw_line(Bitmap& dst, Point from, Point to, Pixel color, int width)
{
    width = std::max(width, 1);
    int const half = (width - 1) / 2;
    int x = from.x;
    int y = from.y;
    int const dx = std::abs(to.x - from.x);
    int const dy = -std::abs(to.y - from.y);
    int const step_x = from.x < to.x ? 1 : -1;
    int const step_y = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    Rect touched {};
    // The loop stops on reaching `to` before stamping it, so the end point is not drawn and from
    // == to draws nothing.
    while (x != to.x || y != to.y) {
        Rect const dot
            = Rect { x - half, y - half, x - half + width, y - half + width }.intersected(dst.rect());
        for (int row = dot.top; row < dot.bottom; ++row)
            std::fill_n(dst.scanline(row) + dot.left, dot.width(), color);
        touched = touched.united(dot);
        // Both tests can pass in one step, giving a diagonal move. Example: (0,0) to (2,1): dx =
        // 2, dy = -1, error 1; the first step goes to (1,1) and the second to (2,1), where the
        // loop ends.
        int const twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
    dst.mark_dirty(touched);
}

void draw_rectangle(Bitmap& dst, Rect rect, Pixel pen, int pen_width, Pixel brush)
{
    if (rect.is_empty())
        return;
    fill_rect(dst, rect, brush);
    int const right = rect.right - 1;
    int const bottom = rect.bottom - 1;
    // Each side starts where the previous one ended, and draw_line leaves out its end point, so
    // each corner is drawn once, as the start of a side. Dots are centred on the edge pixels, so
    // wider pens reach past rect.
    draw_line(dst, { rect.left, rect.top }, { right, rect.top }, pen, pen_width);
    draw_line(dst, { right, rect.top }, { right, bottom }, pen, pen_width);
    draw_line(dst, { right, bottom }, { rect.left, bottom }, pen, pen_width);
    draw_line(dst, { rect.left, bottom }, { rect.left, rect.top }, pen, pen_width);
}

}
