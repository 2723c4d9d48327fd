#include "platform/gfx/dirty_rects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::DirtyRects;
using platform::Rect;

std::string text(Rect rect)
{
    std::ostringstream out;
    out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
    return out.str();
}

// The set as sorted text, so that the order of the array does not matter.
std::string contents(const DirtyRects& rects)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < rects.size(); ++i)
        items.push_back(text(rects[i]));
    std::sort(items.begin(), items.end());
    std::string out = rects.is_full() ? "full " : "";
    for (const std::string& item : items)
        out += item;
    return out;
}

struct AddCase {
    const char* name;
    std::vector<Rect> added;
    std::string expected;
};

AddCase const add_cases[] = {
    { "NothingAdded", {}, "" },
    { "EmptyRect", { { 10, 10, 10, 20 } }, "" },
    { "InvertedRect", { { 20, 20, 10, 10 } }, "" },
    { "WhollyOutside", { { 800, 0, 900, 10 }, { -50, -50, 0, 0 } }, "" },
    { "ClippedToTheBounds", { { -5, -5, 10, 10 }, { 790, 590, 900, 700 } },
        "{0, 0, 10, 10}{790, 590, 800, 600}" },
    { "DisjointStaySeparate", { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } }, "{0, 0, 10, 10}{20, 0, 30, 10}" },
    { "TouchingEdgesDoNotOverlap", { { 0, 0, 10, 10 }, { 10, 0, 20, 10 } }, "{0, 0, 10, 10}{10, 0, 20, 10}" },
    { "OverlappingMergeIntoTheirUnion", { { 0, 0, 10, 10 }, { 5, 5, 20, 15 } }, "{0, 0, 20, 15}" },
    { "ContainedAddsNothing", { { 0, 0, 50, 50 }, { 10, 10, 20, 20 } }, "{0, 0, 50, 50}" },
    { "ContainingSwallowsTheOld", { { 10, 10, 20, 20 }, { 0, 0, 50, 50 } }, "{0, 0, 50, 50}" },
    { "OneBridgeMergesTwo", { { 0, 0, 10, 10 }, { 30, 0, 40, 10 }, { 5, 2, 35, 4 } }, "{0, 0, 40, 10}" },
    // The union of the first merge reaches a third rectangle the new one never touched.
    { "MergesRippleOn", { { 0, 0, 10, 30 }, { 20, 20, 30, 30 }, { 5, 0, 25, 5 } }, "{0, 0, 30, 30}" },
    { "WholeSurfaceIsFull", { { 0, 0, 10, 10 }, { 0, 0, 800, 600 } }, "full {0, 0, 800, 600}" },
    { "LargerThanTheSurfaceIsFull", { { -1, -1, 801, 601 } }, "full {0, 0, 800, 600}" },
    { "NothingAddsToFull", { { 0, 0, 800, 600 }, { 0, 0, 10, 10 } }, "full {0, 0, 800, 600}" },
};

TEST(DirtyRects, AddMergesOverlapsAndClipsToTheBounds)
{
    for (const AddCase& row : add_cases) {
        SCOPED_TRACE(row.name);
        DirtyRects rects;
        for (Rect rect : row.added)
            rects.add(rect);
        EXPECT_EQ(contents(rects), row.expected);
        EXPECT_EQ(rects.is_empty(), row.expected.empty());
    }
}

// Thirty-two separate strips, one pixel apart.
DirtyRects filled_to_capacity()
{
    DirtyRects rects;
    for (int i = 0; i < static_cast<int>(DirtyRects::capacity); ++i)
        rects.add({ 2 * i, 0, 2 * i + 1, 10 });
    return rects;
}

TEST(DirtyRects, OverflowTurnsIntoOneFullRectangle)
{
    DirtyRects rects = filled_to_capacity();
    ASSERT_FALSE(rects.is_full());
    EXPECT_EQ(rects.size(), DirtyRects::capacity);

    rects.add({ 100, 100, 110, 110 });

    EXPECT_TRUE(rects.is_full());
    EXPECT_FALSE(rects.is_empty());
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(text(rects[0]), "{0, 0, 800, 600}");
}

TEST(DirtyRects, AMergeAtCapacityDoesNotOverflow)
{
    struct Row {
        const char* name;
        Rect added;
        std::size_t size;
    };
    Row const rows[] = {
        { "InsideOne", { 0, 2, 1, 4 }, DirtyRects::capacity },
        { "OverlappingOne", { 0, 5, 1, 20 }, DirtyRects::capacity },
        { "BridgingAll", { 0, 3, 100, 4 }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DirtyRects rects = filled_to_capacity();
        rects.add(row.added);
        EXPECT_FALSE(rects.is_full());
        EXPECT_EQ(rects.size(), row.size);
    }
}

TEST(DirtyRects, ClearAndAddAll)
{
    DirtyRects rects({ 0, 0, 40, 30 });
    rects.add({ 1, 1, 5, 5 });
    rects.add_all();
    EXPECT_TRUE(rects.is_full());
    EXPECT_EQ(text(rects[0]), "{0, 0, 40, 30}");

    rects.clear();
    EXPECT_TRUE(rects.is_empty());
    EXPECT_FALSE(rects.is_full());
    EXPECT_EQ(rects.size(), 0u);

    // Bounds other than the screen's clip and fill alike.
    rects.add({ 30, 20, 50, 50 });
    EXPECT_EQ(contents(rects), "{30, 20, 40, 30}");
    rects.add({ 0, 0, 40, 30 });
    EXPECT_EQ(contents(rects), "full {0, 0, 40, 30}");
}

}
