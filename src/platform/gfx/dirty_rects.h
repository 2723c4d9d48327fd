#pragma once

#include "platform/geometry.h"

#include <array>
#include <cstddef>

namespace platform {

// A fixed set of changed rectangles of one surface. Overlapping rectangles are
// merged; when the set overflows it turns into one rectangle covering everything.
class DirtyRects {
public:
    static constexpr std::size_t capacity = 32;

    explicit DirtyRects(Rect bounds = { 0, 0, 800, 600 })
        : m_bounds(bounds)
    {
    }

    void add(Rect rect);
    void add_all() { m_full = true; }
    void clear()
    {
        m_count = 0;
        m_full = false;
    }

    bool is_empty() const { return !m_full && m_count == 0; }
    bool is_full() const { return m_full; }
    Rect bounds() const { return m_bounds; }
    std::size_t size() const { return m_full ? 1 : m_count; }
    Rect operator[](std::size_t index) const { return m_full ? m_bounds : m_rects[index]; }

private:
    Rect m_bounds;
    std::array<Rect, capacity> m_rects {};
    std::size_t m_count { 0 };
    bool m_full { false };
};

}
