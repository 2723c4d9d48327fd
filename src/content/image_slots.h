#pragma once

// The image slots: the screen elements the program reads from the graph
// folder at start, each with its file, its size and the cells it is cut
// into. The program loads and cuts its pictures by this table, the content
// generator draws them to it, and the tests hold both to it.

#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace content {

enum class Slot : int {
    Cursor = 0,
    MenuBackground = 1,
    ChapterBackground = 2,
    ListCover = 3,
    TopicRows = 4,
    AtlasBackground = 5,
    AtlasBack = 6,
    ToMainButton = 7,
    ExitButton = 8,
    ListArrows = 9,
    PageArrows = 10,
    StripBack = 11,
    StripPlay = 12,
    StripPause = 13,
    StripStop = 14,
    Backdrop = 15,
    StripStepBack = 16,
    StripStepForward = 17,
    ToolButtons = 18,
    IndexPanel = 19,
    GroupHeader1 = 20,
    GroupHeader2 = 21,
    GroupHeader3 = 22,
    HelpButton = 23,
    AuthorsExitButtons = 24,
    GroupList1 = 25,
    GroupList2 = 26,
    GroupList3 = 27,
    // The menu items of each group, one slot an item: 28 to 34, 35 to 38, 39 and 40.
    GroupItems1 = 28,
    GroupItems2 = 35,
    GroupItems3 = 39,
    AtlasFigure = 41,
    ExitDialog = 42,
    YesButton = 43,
    NoButton = 44,
    // Loaded from "atlas.bmp" like slot 5, then replaced by the snapshot of
    // the screen that the exit screen lies over.
    ExitSnapshot = 45,
};

constexpr int slot_index(Slot slot)
{
    return static_cast<int>(slot);
}

// The slot `offset` places after `first`: the items of a menu group.
constexpr Slot slot_after(Slot first, int offset)
{
    return static_cast<Slot>(slot_index(first) + offset);
}

struct Size {
    int width;
    int height;
};

// The screen's size, which the full-screen pictures have.
inline constexpr Size ScreenSize { 800, 600 };

// A slot's picture: its file, its size, and the size and number of the
// cells it is cut into, which run left to right, then top to bottom.
struct SlotPicture {
    std::string_view file;
    Size size;
    Size cell;
    int cells;
};

// Slots 0 to 45, by slot; 46 to 50 are never loaded.
inline constexpr std::array<SlotPicture, 46> slot_pictures = { {
    { "Cursor.bmp", { 120, 70 }, { 30, 35 }, 8 }, // 0: four pictures above their four masks
    { "s0.bmp", ScreenSize, ScreenSize, 1 }, // 1
    { "s1.bmp", ScreenSize, ScreenSize, 1 }, // 2
    { "panel2.bmp", { 188, 351 }, { 188, 351 }, 1 }, // 3
    { "button.bmp", { 175, 405 }, { 175, 45 }, 9 }, // 4: one cell a row look
    { "atlas.bmp", ScreenSize, ScreenSize, 1 }, // 5
    { "aback.bmp", { 80, 270 }, { 80, 90 }, 3 }, // 6
    { "tomain.bmp", { 150, 150 }, { 150, 50 }, 3 }, // 7
    { "exit.bmp", { 150, 150 }, { 150, 50 }, 3 }, // 8
    { "ud.bmp", { 378, 74 }, { 42, 74 }, 9 }, // 9: a pair of arrows: arrow_pair_cell
    { "lr.bmp", { 71, 369 }, { 71, 41 }, 9 }, // 10: a pair of arrows: arrow_pair_cell
    { "back.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 11
    { "play.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 12
    { "pause.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 13
    { "stop.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 14
    { "bckgrnd.bmp", { 556, 409 }, { 556, 409 }, 1 }, // 15
    { "fr.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 16
    { "ff.bmp", { 120, 40 }, { 40, 40 }, 3 }, // 17
    { "but3.bmp", { 122, 287 }, { 122, 41 }, 7 }, // 18: three buttons: tool_cell
    { "index.bmp", { 176, 341 }, { 176, 341 }, 1 }, // 19
    { "s0b1.bmp", { 237, 180 }, { 237, 60 }, 3 }, // 20
    { "s0b2.bmp", { 237, 180 }, { 237, 60 }, 3 }, // 21
    { "s0b3.bmp", { 237, 171 }, { 237, 57 }, 3 }, // 22
    { "s0b4.bmp", { 208, 144 }, { 208, 48 }, 3 }, // 23
    { "s0b56.bmp", { 295, 215 }, { 295, 43 }, 5 }, // 24: two buttons: leave_cell
    { "list1.bmp", { 2170, 298 }, { 217, 298 }, 10 }, // 25: unfolded, then folding step by step
    { "list2.bmp", { 2190, 172 }, { 219, 172 }, 10 }, // 26
    { "list3.bmp", { 2130, 88 }, { 213, 88 }, 10 }, // 27
    { "1_1.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 28
    { "1_2.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 29
    { "1_3.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 30
    { "1_4.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 31
    { "1_5.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 32
    { "1_6.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 33
    { "1_7.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 34
    { "2_1.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 35
    { "2_2.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 36
    { "2_3.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 37
    { "2_4.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 38
    { "3_1.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 39
    { "3_2.bmp", { 211, 126 }, { 211, 42 }, 3 }, // 40
    { "atlas2.bmp", ScreenSize, ScreenSize, 1 }, // 41
    { "Out.bmp", { 360, 210 }, { 360, 210 }, 1 }, // 42
    { "Yes.bmp", { 85, 102 }, { 85, 51 }, 2 }, // 43: lit, pressed: the dialog shows it idle
    { "No.bmp", { 85, 98 }, { 85, 49 }, 2 }, // 44
    { "atlas.bmp", ScreenSize, ScreenSize, 1 }, // 45: slot 5's file once more
} };

constexpr const SlotPicture& slot_picture(Slot slot)
{
    return slot_pictures[static_cast<std::size_t>(slot)];
}

constexpr std::string_view slot_file(Slot slot)
{
    return slot_picture(slot).file;
}

// Where cell `k` lies in a slot's picture.
constexpr platform::Rect cell_in(const SlotPicture& picture, int k)
{
    int const columns = picture.size.width / picture.cell.width;
    int const left = k % columns * picture.cell.width;
    int const top = k / columns * picture.cell.height;
    return { left, top, left + picture.cell.width, top + picture.cell.height };
}

// Whether a slot reads a file of its own (slot 45 reads slot 5's again).
constexpr bool loads_own_file(Slot slot)
{
    return slot != Slot::ExitSnapshot;
}

}
