#pragma once

// The screen's layout, one contract for the program's scenes, the content
// generator's screen art and the tests of both: the screen's size, where each
// slot's cells are drawn and which cell shows which look, the page area and
// the status bands, the main menu's groups, the index overlay's lines and the
// cursor sheet. Hit boxes that deliberately differ from what is drawn belong
// to the scenes that test them.

#include "content/image_slots.h"
#include "content/looks.h"
#include "platform/geometry.h"
#include "platform/gfx/color.h"

#include <array>
#include <cstddef>

namespace content {

// ---- The screen ----------------------------------------------------------------

inline constexpr int ScreenWidth = ScreenSize.width;
inline constexpr int ScreenHeight = ScreenSize.height;
inline constexpr platform::Rect ScreenRect { 0, 0, ScreenWidth, ScreenHeight };

// Where a picture of `size` lies centred on the screen.
constexpr platform::Rect centred_on_screen(Size size)
{
    int const left = ScreenWidth / 2 - size.width / 2;
    int const top = ScreenHeight / 2 - size.height / 2;
    return { left, top, left + size.width, top + size.height };
}

// ---- The cursor sheet -----------------------------------------------------------

// Slot Cursor: four columns of cells, the pictures in the top row and their
// masks below; the column is the cursor's shape.
enum class CursorShape : int {
    Arrow = 0,
    ArrowHeld = 1,
    Hand = 2,
    HandHeld = 3,
};
inline constexpr int CursorShapes = 4;
// The pixel of a cell that lies under the pointer.
inline constexpr platform::Point CursorHotSpot { 2, 9 };

// ---- The main menu --------------------------------------------------------------

// A group: its header button, the list panel it unfolds (one cell a step of
// the folding, 0 unfolded) and the items on that list.
struct MenuGroupPlaces {
    Slot header;
    platform::Rect header_place; // the third is a pixel wider than its cells: drawn stretched
    Slot list;
    platform::Rect list_place;
    Slot first_item;
    int item_count;
    int first_entry; // the group's first item in the run of all thirteen
    int item_left;
    int first_item_top;
    int item_pitch; // between the items as drawn
};

inline constexpr int MenuItemCount = 13;
inline constexpr std::array<MenuGroupPlaces, 3> menu_groups = { {
    { Slot::GroupHeader1, { 62, 176, 299, 236 }, Slot::GroupList1, { 73, 236, 290, 534 }, Slot::GroupItems1,
        7, 0, 75, 236, 42 },
    { Slot::GroupHeader2, { 303, 223, 540, 283 }, Slot::GroupList2, { 316, 284, 535, 456 }, Slot::GroupItems2,
        4, 7, 318, 285, 42 },
    { Slot::GroupHeader3, { 550, 272, 788, 329 }, Slot::GroupList3, { 561, 329, 774, 417 }, Slot::GroupItems3,
        2, 11, 562, 329, 43 },
} };

constexpr const MenuGroupPlaces& menu_group(int group)
{
    return menu_groups[static_cast<std::size_t>(group)];
}

// Where item `i` of a group is drawn.
constexpr platform::Rect menu_item_place(const MenuGroupPlaces& group, int i)
{
    Size const cell = slot_picture(group.first_item).cell;
    int const top = group.first_item_top + group.item_pitch * i;
    return { group.item_left, top, group.item_left + cell.width, top + cell.height };
}

inline constexpr platform::Rect HelpButtonPlace { 551, 450, 759, 498 };

// The authors and exit buttons share one place and one picture: cell 0 shows
// both idle, then the authors button lit and pressed, then the exit button.
inline constexpr platform::Rect AuthorsExitPlace { 485, 530, 780, 573 };
enum class LeaveButton {
    Authors,
    Exit,
};
constexpr int leave_cell(LeaveButton button, Look look)
{
    if (look == Look::Idle)
        return 0;
    return look_number(look) + (button == LeaveButton::Exit ? 2 : 0);
}

inline constexpr platform::Rect MenuStatusBand { 85, 552, 440, 575 };

// ---- The chapter screen -----------------------------------------------------------

inline constexpr platform::Rect ToMainPlace { 250, 2, 400, 52 };
inline constexpr platform::Rect ChapterExitPlace { 400, 2, 550, 52 };
inline constexpr platform::Rect ListArrowsPlace { 12, 479, 54, 553 };
inline constexpr platform::Rect PageArrowsPlace { 679, 558, 750, 599 };

// A pair of arrows shares one picture: its cell 3a + b shows the first arrow
// in look a and the second in look b (list arrows: up, down; page arrows:
// next, previous).
constexpr int arrow_pair_cell(Look first, Look second)
{
    return 3 * look_number(first) + look_number(second);
}

// The print, index and atlas buttons share one place and one picture: cell 0
// shows all three idle, then each button lit and pressed in turn.
inline constexpr platform::Rect ToolButtonsPlace { 50, 549, 172, 590 };
constexpr int tool_cell(int tool, Look look)
{
    return look == Look::Idle ? 0 : look_number(look) + 2 * tool;
}

// The sub-topic list: the band its rows scroll in, one row every 50 pixels
// from the first row's top, and the cover panel that slides off it.
inline constexpr platform::Rect TopicListBand { 5, 122, 180, 472 };
inline constexpr int TopicRowsTop = 123;
inline constexpr int TopicRowPitch = 50;
inline constexpr platform::Rect ListCoverPlace { 0, 121, 188, 472 };

// The page surface's place, and its colour ($00BBGGRR).
inline constexpr platform::Rect PageArea { 217, 133, 773, 542 };
inline constexpr platform::TColor PageColor = 0x0091E5F3;
// The colour of a page link's caption ($00BBGGRR: blue), and the same as a pixel.
inline constexpr platform::TColor LinkColor = 0x00FF0000;
inline constexpr platform::Pixel LinkBlue = platform::to_pixel(LinkColor);
static_assert(LinkBlue == platform::rgb(0, 0, 255));

inline constexpr platform::Rect ChapterStatusBand { 235, 565, 645, 590 };

// The index overlay over the sub-topic list: the search line and fifteen
// rows of keywords, written from IndexTextLeft on the overlay's own paper.
inline constexpr platform::Rect IndexPanelPlace { 5, 124, 181, 465 };
inline constexpr platform::Pixel IndexPaper = platform::rgb(236, 207, 138);
inline constexpr int IndexTextLeft = 25;
inline constexpr int IndexSearchLineTop = 136;
inline constexpr int IndexRowsTop = 167;
inline constexpr int IndexRowPitch = 19;
inline constexpr int IndexVisibleRows = 15;

// ---- The atlas and the exit screen ------------------------------------------------

inline constexpr platform::Rect AtlasBackPlace { 10, 453, 90, 543 };

// The exit dialog lies centred on the screen, its buttons on it. A button's
// picture has no idle cell (the dialog shows it): lit, then pressed.
inline constexpr platform::Rect ExitDialogPlace = centred_on_screen(slot_picture(Slot::ExitDialog).size);
inline constexpr platform::Rect YesButtonPlace { 291, 332, 376, 383 };
inline constexpr platform::Rect NoButtonPlace { 422, 332, 507, 381 };
constexpr int dialog_button_cell(Look look)
{
    return look_number(look) - 1;
}

}
