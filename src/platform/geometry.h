#pragma once

#include <algorithm>
#include <array>

namespace platform {

struct Point {
    int x { 0 };
    int y { 0 };
};

// Left, top, right, bottom; right and bottom are exclusive.
struct Rect {
    int left { 0 };
    int top { 0 };
    int right { 0 };
    int bottom { 0 };

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool is_empty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const Rect&) const = default;
    // The program's hit test: strictly inside on all four sides.
    constexpr bool holds_strictly(int x, int y) const
    {
        return left < x && x < right && top < y && y < bottom;
    }

    constexpr Rect intersected(const Rect& other) const
    {
        return { std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom) };
    }
    constexpr Rect united(const Rect& other) const
    {
        if (is_empty())
            return other;
        if (other.is_empty())
            return *this;
        return { std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom) };
    }
    constexpr bool intersects(const Rect& other) const { return !intersected(other).is_empty(); }
    constexpr bool contains(const Rect& other) const
    {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
};

// The four pieces of `outer` around `inner` (which lies inside it): the band
// above, the band below, and the pieces left and right of it.
constexpr std::array<Rect, 4> pieces_around(const Rect& inner, const Rect& outer)
{
    return { { { outer.left, outer.top, outer.right, inner.top },
        { outer.left, inner.bottom, outer.right, outer.bottom },
        { outer.left, inner.top, inner.left, inner.bottom },
        { inner.right, inner.top, outer.right, inner.bottom } } };
}

}
