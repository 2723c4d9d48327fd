// The exit dialog with its two buttons, and the cursor sheet.

#include "art_common.h"
#include "art_families.h"

#include <array>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

using content::Slot;
using platform::Rect;

constexpr Rect dialog_area = content::ExitDialogPlace;
constexpr Box yes_plaque = box_of(298, 338, 371, 376);
constexpr Box no_plaque = box_of(430, 338, 503, 376);

void draw_exit_dialog(cairo_t* cr, Look yes, Look no)
{
    Box const panel = box_of(dialog_area.left, dialog_area.top, dialog_area.right, dialog_area.bottom);
    cairo_rectangle(cr, panel.x, panel.y, panel.w, panel.h);
    set_vertical_gradient(cr, panel, palette::gold_light, palette::gold_dark);
    cairo_fill(cr);
    Box const inner = panel.inset(5);
    cairo_rectangle(cr, inner.x, inner.y, inner.w, inner.h);
    set_vertical_gradient(cr, inner, rgb8(92, 54, 32), palette::umber);
    cairo_fill(cr);
    cairo_rectangle(cr, inner.x + 3.5, inner.y + 3.5, inner.w - 7, inner.h - 7);
    set_color(cr, palette::gold, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // Title strip.
    Box const title = { inner.x + 8, inner.y + 8, inner.w - 16, 28 };
    cairo_rectangle(cr, title.x, title.y, title.w, title.h);
    set_vertical_gradient(cr, title, palette::gold, palette::gold_dark);
    cairo_fill(cr);
    text_raised(
        cr, "Вельмора", title.cx(), title.cy(), Face::SerifBoldItalic, 17, palette::ink, palette::gold_light);

    text_centered(cr, "Выйти из программы?", 401, 292, Face::SerifBold, 21, palette::black);
    text_centered(cr, "Выйти из программы?", 400, 291, Face::SerifBold, 21, palette::parchment);
    draw_rule(cr, 260, 540, 314, palette::gold);

    draw_plaque(cr, yes_plaque, yes, Tone::Ember, "Да", 16);
    draw_plaque(cr, no_plaque, no, Tone::Gold, "Нет", 16);
}

platform::Bitmap dialog_cell(Rect cell, Look yes, Look no)
{
    return render(cell, [&](cairo_t* cr) { draw_exit_dialog(cr, yes, no); });
}

// ---- The cursor sheet ------------------------------------------------------------

// '#' outline, '.' fill, ' ' transparent. The first '#' of the first row is
// the hot spot.
constexpr std::array<std::string_view, 19> arrow_art { {
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.........#",
    "#......#####",
    "#...#..#",
    "#..##..#",
    "#.#  #..#",
    "##   #..#",
    "#     #..#",
    "      #..#",
    "       ##",
} };

// The pointing hand: the index finger up, the other fingers folded and the
// thumb lying across them.
constexpr std::array<std::string_view, 23> hand_art { {
    " ##",
    "#..#",
    "#..#",
    "#..#",
    "#..#",
    "#..###",
    "#..#..###",
    "#..#..#..##",
    "#..#..#..#.#",
    "#..#..#..#..#",
    "#..#..#..#..#",
    "#.#####.....#",
    "##.....##...#",
    "#........#..#",
    "#........#..#",
    "##......#...#",
    "#.######....#",
    "#...........#",
    " #.........#",
    " #.........#",
    "  #.......#",
    "  #.......#",
    "  #########",
} };

constexpr int cursor_cell_width = content::slot_picture(Slot::Cursor).cell.width;
constexpr int cursor_cell_height = content::slot_picture(Slot::Cursor).cell.height;

template <std::size_t N>
void paint_cursor(platform::Bitmap& sheet, content::CursorShape shape,
    const std::array<std::string_view, N>& art, bool hand, platform::Pixel fill)
{
    // The hand's fingertip is the middle of its first row; the arrow's tip its first pixel.
    int const tip = hand ? 2 : 0;
    int const left = static_cast<int>(shape) * cursor_cell_width + content::CursorHotSpot.x - tip;
    int const top = content::CursorHotSpot.y;
    for (std::size_t row = 0; row < art.size(); ++row) {
        for (std::size_t col = 0; col < art[row].size(); ++col) {
            char const mark = art[row][col];
            if (mark == ' ')
                continue;
            int const x = left + static_cast<int>(col);
            int const y = top + static_cast<int>(row);
            sheet.set_pixel(x, y, mark == '#' ? platform::black_pixel : fill);
            sheet.set_pixel(x, y + cursor_cell_height, platform::black_pixel);
        }
    }
}

platform::Bitmap cursor_sheet()
{
    // Row 0 the pictures (black where transparent), row 1 the masks (white
    // where transparent, black under the shape).
    platform::Bitmap sheet(
        content::CursorShapes * cursor_cell_width, 2 * cursor_cell_height, platform::black_pixel);
    for (int y = cursor_cell_height; y < 2 * cursor_cell_height; ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.set_pixel(x, y, platform::white_pixel);
    platform::Pixel const plain = platform::white_pixel;
    platform::Pixel const held = pixel_of(palette::amber);
    paint_cursor(sheet, content::CursorShape::Arrow, arrow_art, false, plain);
    paint_cursor(sheet, content::CursorShape::ArrowHeld, arrow_art, false, held);
    paint_cursor(sheet, content::CursorShape::Hand, hand_art, true, plain);
    paint_cursor(sheet, content::CursorShape::HandHeld, hand_art, true, held);
    return sheet;
}

}

void write_dialog_art(const std::string& graph_dir)
{
    auto const path = [&](Slot slot) { return graph_dir + std::string(content::slot_file(slot)); };
    save_bmp(dialog_cell(dialog_area, Look::Idle, Look::Idle), path(Slot::ExitDialog));
    // No idle cells: the dialog shows its buttons idle.
    std::vector<platform::Bitmap> yes;
    std::vector<platform::Bitmap> no;
    for (Look look : { Look::Lit, Look::Pressed }) {
        yes.push_back(dialog_cell(content::YesButtonPlace, look, Look::Idle));
        no.push_back(dialog_cell(content::NoButtonPlace, Look::Idle, look));
    }
    save_bmp(stack_down(yes), path(Slot::YesButton));
    save_bmp(stack_down(no), path(Slot::NoButton));
    save_bmp(cursor_sheet(), path(Slot::Cursor));
}

}
