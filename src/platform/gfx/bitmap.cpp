#include "platform/gfx/bitmap.h"

#include "platform/gfx/dirty_rects.h"

#include <algorithm>

namespace platform {

Bitmap::Bitmap(int width, int height, Pixel fill)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<std::size_t>(m_width) * m_height, fill)
{
}

Bitmap Bitmap::clone() const
{
    Bitmap copy;
    copy.m_width = m_width;
    copy.m_height = m_height;
    copy.m_pixels = m_pixels;
    copy.m_canvas = m_canvas;
    return copy;
}

Pixel Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return black_pixel;
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Bitmap::set_pixel(int x, int y, Pixel value)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = value;
    mark_dirty({ x, y, x + 1, y + 1 });
}

void Bitmap::resize(int width, int height, Pixel fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height)
        return;
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height, fill);
    int const keep_width = std::min(width, m_width);
    int const keep_height = std::min(height, m_height);
    for (int y = 0; y < keep_height; ++y)
        std::copy_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width, keep_width,
            pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    mark_dirty(rect());
}

void Bitmap::mark_dirty(Rect rect)
{
    if (m_damage)
        m_damage->add(rect);
}

}
