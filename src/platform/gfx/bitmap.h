#pragma once

#include "platform/geometry.h"
#include "platform/gfx/color.h"

#include <cassert>
#include <span>
#include <vector>

namespace platform {

class DirtyRects;
class GlyphFont;

// How a rectangle copy combines source and destination pixels.
enum class CopyMode {
    Copy, // destination := source
    And, // destination := destination AND source (masks)
    Or, // destination := destination OR source (pictures on black)
};

// The drawing state that stays with a surface between calls, as a canvas keeps it.
struct CanvasState {
    CopyMode copy_mode { CopyMode::Copy };
    Pixel brush { white_pixel };
    Pixel font_color { black_pixel };
    const GlyphFont* font { nullptr };
    Pixel pen { black_pixel };
    int pen_width { 1 };
};

// 32-bit pixels (0x00RRGGBB), rows top to bottom, pitch equal to the width.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = black_pixel);

    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Bitmap clone() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect rect() const { return { 0, 0, m_width, m_height }; }
    bool is_empty() const { return m_width == 0 || m_height == 0; }

    Pixel* scanline(int y)
    {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    const Pixel* scanline(int y) const
    {
        assert(y >= 0 && y < m_height);
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    std::span<Pixel> pixels() { return m_pixels; }
    std::span<const Pixel> pixels() const { return m_pixels; }

    // Pixel read; a point outside the bitmap reads as black.
    Pixel pixel(int x, int y) const;
    void set_pixel(int x, int y, Pixel value);

    // New size; the top-left content that still fits is kept, new pixels take `fill`.
    void resize(int width, int height, Pixel fill = white_pixel);

    CanvasState& canvas() { return m_canvas; }
    const CanvasState& canvas() const { return m_canvas; }

    // Every raster operation that writes to this bitmap reports its clipped
    // rectangle here, when a tracker is attached.
    void set_damage_tracker(DirtyRects* tracker) { m_damage = tracker; }
    void mark_dirty(Rect rect);

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<Pixel> m_pixels;
    CanvasState m_canvas;
    DirtyRects* m_damage { nullptr };
};

// Keeps a bitmap's drawing state while it lives and gives it back whole when
// it goes, whatever the code in between switched (the copy mode, the brush).
class CanvasSaver {
public:
    explicit CanvasSaver(Bitmap& bitmap)
        : m_bitmap(bitmap)
        , m_saved(bitmap.canvas())
    {
    }
    ~CanvasSaver() { m_bitmap.canvas() = m_saved; }
    CanvasSaver(const CanvasSaver&) = delete;
    CanvasSaver& operator=(const CanvasSaver&) = delete;

private:
    Bitmap& m_bitmap;
    CanvasState m_saved;
};

}
