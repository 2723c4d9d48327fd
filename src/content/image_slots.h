#pragma once

// The image slots: the screen elements read from the graph folder at start,
// by slot, with their file names. The program, the content generator and the
// tests all take the slot files from here.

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

// The files of slots 0 to 45, by slot (28 to 40 are the menu items' captions).
inline constexpr std::array<std::string_view, 46> slot_files = {
    "Cursor.bmp",
    "s0.bmp",
    "s1.bmp",
    "panel2.bmp",
    "button.bmp",
    "atlas.bmp",
    "aback.bmp",
    "tomain.bmp",
    "exit.bmp",
    "ud.bmp",
    "lr.bmp",
    "back.bmp",
    "play.bmp",
    "pause.bmp",
    "stop.bmp",
    "bckgrnd.bmp",
    "fr.bmp",
    "ff.bmp",
    "but3.bmp",
    "index.bmp",
    "s0b1.bmp",
    "s0b2.bmp",
    "s0b3.bmp",
    "s0b4.bmp",
    "s0b56.bmp",
    "list1.bmp",
    "list2.bmp",
    "list3.bmp",
    "1_1.bmp",
    "1_2.bmp",
    "1_3.bmp",
    "1_4.bmp",
    "1_5.bmp",
    "1_6.bmp",
    "1_7.bmp",
    "2_1.bmp",
    "2_2.bmp",
    "2_3.bmp",
    "2_4.bmp",
    "3_1.bmp",
    "3_2.bmp",
    "atlas2.bmp",
    "Out.bmp",
    "Yes.bmp",
    "No.bmp",
    "atlas.bmp",
};

constexpr std::string_view slot_file(Slot slot)
{
    return slot_files[static_cast<std::size_t>(slot)];
}

// The size of each slot's picture (slots 0 to 44; slot 45 is the size of slot 5).
struct SlotSize {
    int width;
    int height;
};
inline constexpr std::array<SlotSize, 45> slot_sizes = { {
    { 120, 70 },
    { 800, 600 },
    { 800, 600 },
    { 188, 351 },
    { 175, 405 },
    { 800, 600 },
    { 80, 270 },
    { 150, 150 },
    { 150, 150 },
    { 378, 74 },
    { 71, 369 },
    { 120, 40 },
    { 120, 40 },
    { 120, 40 },
    { 120, 40 },
    { 556, 409 },
    { 120, 40 },
    { 120, 40 },
    { 122, 287 },
    { 176, 341 },
    { 237, 180 },
    { 237, 180 },
    { 237, 171 },
    { 208, 144 },
    { 295, 215 },
    { 2170, 298 },
    { 2190, 172 },
    { 2130, 88 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 211, 126 },
    { 800, 600 },
    { 360, 210 },
    { 85, 102 },
    { 85, 98 },
} };

}
