/*
 * Adds one changed rectangle to a DirtyRects set. The rectangle is clipped to the surface and
 * merged with every rectangle it overlaps, or the set turns full when no slot is left.
 */
#include "platform/gfx/dirty_rects.h"

namespace platform {

void DirtyRects::add(Rect rect)
{
    if (m_full)
        return;
    rect = rect.intersected(m_bounds);
    if (rect.is_empty())
        return;
    if (rect == m_bounds) {
        m_full = true;
        return;
    }
    // Merge with every rectangle it touches until nothing overlaps any more.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_rects[i].contains(rect))
                return;
            if (m_rects[i].intersects(rect)) {
                rect = rect.united(m_rects[i]);
                // The last entry fills the freed slot, so order is not kept; the scan restarts
                // because the grown rectangle may now overlap entries already passed.
                m_rects[i] = m_rects[--m_count];
                merged = true;
                break;
            }
        }
    }
    if (m_count == capacity) {
        m_full = true;
        return;
    }
    m_rects[m_count++] = rect;
}

}
