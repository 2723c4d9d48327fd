// The chapter screen: its background with every button idle, the cover
// panel of the sub-topic list, the row looks, the button and arrow strips,
// the index overlay, and the backdrop and buttons of the picture and video
// views.

#include "art_common.h"
#include "art_families.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace contentgen::art {

namespace {

using content::Slot;
using platform::Rect;

constexpr Box tomain_plaque = box_of(263, 8, 377, 37);
constexpr Box exit_plaque = box_of(434, 8, 545, 37);
constexpr Rect list_band = content::TopicListBand;
constexpr Rect cover_area = content::ListCoverPlace;
constexpr Rect index_area = content::IndexPanelPlace;
constexpr Box page_area = box_of(content::PageArea);
constexpr Box status_band = box_of(content::ChapterStatusBand);

constexpr Rgb band_color = rgb8(44, 26, 17);
// The opaque background of the index texts.
constexpr Rgb index_paper = rgb_of(platform::to_tcolor(content::IndexPaper));

enum class Tool {
    Print,
    Index,
    Atlas,
};

constexpr std::array<Box, 3> tool_boxes { box_of(60, 554, 90, 583), box_of(99, 554, 129, 583),
    box_of(139, 554, 169, 583) };

struct ChapterLooks {
    Look tomain { Look::Idle };
    Look exit { Look::Idle };
    Look up { Look::Idle };
    Look down { Look::Idle };
    std::array<Look, 3> tools { Look::Idle, Look::Idle, Look::Idle };
    Look previous { Look::Idle };
    Look next { Look::Idle };
};

// ---- Icons of the tool buttons -----------------------------------------------

void icon_printer(cairo_t* cr, Box b, Rgb color)
{
    double const x = b.x;
    double const y = b.y;
    set_color(cr, color);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, x + 9.5, y + 5.5, 11, 7); // paper in
    cairo_stroke(cr);
    rounded_rect(cr, { x + 5, y + 11, 20, 10 }, 2); // body
    cairo_fill(cr);
    cairo_rectangle(cr, x + 9.5, y + 18.5, 11, 6.5); // paper out
    cairo_stroke(cr);
}

void icon_index(cairo_t* cr, Box b, Rgb color)
{
    double const x = b.x;
    double const y = b.y;
    set_color(cr, color);
    cairo_set_line_width(cr, 2.2);
    ellipse(cr, x + 13, y + 12.5, 6.5, 6.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + 18, y + 17.5);
    cairo_line_to(cr, x + 24, y + 23.5);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void icon_figure(cairo_t* cr, Box b, Rgb color)
{
    double const cx = b.cx();
    double const y = b.y;
    set_color(cr, color);
    ellipse(cr, cx, y + 6.5, 3.2, 3.2);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.2);
    cairo_move_to(cr, cx, y + 11);
    cairo_line_to(cr, cx, y + 19);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx - 8, y + 11.5);
    cairo_line_to(cr, cx + 8, y + 11.5);
    cairo_move_to(cr, cx - 1, y + 18);
    cairo_line_to(cr, cx - 5, y + 25);
    cairo_move_to(cr, cx + 1, y + 18);
    cairo_line_to(cr, cx + 5, y + 25);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void draw_tool(cairo_t* cr, Tool tool, Look look)
{
    Box const box = tool_boxes[static_cast<std::size_t>(tool)];
    cairo_save(cr);
    if (look != Look::Pressed) {
        rounded_rect(cr, box.moved(1, 1.5), 6);
        set_color(cr, palette::black, 0.4);
        cairo_fill(cr);
    }
    rounded_rect(cr, box, 6);
    switch (look) {
    case Look::Idle:
        set_vertical_gradient(cr, box, palette::gold_light, palette::gold);
        break;
    case Look::Lit:
        glow_path(cr, palette::amber, 2.5, 0.9);
        set_vertical_gradient(cr, box, rgb8(255, 250, 222), palette::amber);
        break;
    case Look::Pressed:
        set_vertical_gradient(cr, box, rgb8(150, 88, 36), rgb8(212, 150, 70));
        break;
    }
    cairo_fill_preserve(cr);
    set_color(cr, look == Look::Pressed ? rgb8(90, 46, 14) : palette::gold_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Box const icon = look == Look::Pressed ? box.moved(1, 1) : box;
    Rgb const color
        = look == Look::Pressed ? rgb8(255, 244, 214) : (look == Look::Lit ? rgb8(110, 34, 6) : palette::ink);
    switch (tool) {
    case Tool::Print:
        icon_printer(cr, icon, color);
        break;
    case Tool::Index:
        icon_index(cr, icon, color);
        break;
    case Tool::Atlas:
        icon_figure(cr, icon, color);
        break;
    }
    cairo_restore(cr);
}

// ---- The scene ---------------------------------------------------------------

void draw_top_bar(cairo_t* cr)
{
    text_at(cr, "Вельмора", 22, 40, Face::SerifBoldItalic, 30, palette::black);
    text_at(cr, "Вельмора", 20, 38, Face::SerifBoldItalic, 30, palette::gold);
    text_at(cr, "энциклопедия массажа", 590, 33, Face::Serif, 15, palette::gold_light);
    draw_lotus(cr, 570, 36, 18, 5, palette::gold, 0.8, 0);
    draw_rule(cr, 10, 790, 58, palette::gold_dark);
}

void draw_list_frame(cairo_t* cr)
{
    text_centered(cr, "Разделы", 92.5, 104, Face::SerifBoldItalic, 17, palette::gold);
    // A recessed band with a thin gold edge around it.
    Box const outer
        = box_of(list_band.left - 4, list_band.top - 4, list_band.right + 4, list_band.bottom + 4);
    rounded_rect(cr, outer, 4);
    set_color(cr, palette::gold_dark);
    cairo_fill(cr);
    rounded_rect(cr, outer.inset(1), 3);
    set_color(cr, palette::gold, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, list_band.left - 2, list_band.top - 2, list_band.right - list_band.left + 4,
        list_band.bottom - list_band.top + 4);
    set_color(cr, band_color);
    cairo_fill(cr);
}

void draw_page_frame(cairo_t* cr)
{
    draw_rule(cr, 230, 760, 112, palette::gold);
    Box const outer = page_area.inset(-8);
    cairo_rectangle(cr, outer.x + 3, outer.y + 4, outer.w, outer.h);
    set_color(cr, palette::black, 0.45);
    cairo_fill(cr);
    cairo_rectangle(cr, outer.x, outer.y, outer.w, outer.h);
    set_vertical_gradient(cr, outer, palette::gold_light, palette::gold_dark);
    cairo_fill(cr);
    cairo_rectangle(cr, outer.x + 2.5, outer.y + 2.5, outer.w - 5, outer.h - 5);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, page_area.x - 2, page_area.y - 2, page_area.w + 4, page_area.h + 4);
    set_color(cr, palette::chestnut);
    cairo_fill(cr);
    cairo_rectangle(cr, page_area.x, page_area.y, page_area.w, page_area.h);
    set_color(cr, palette::page);
    cairo_fill(cr);
}

void draw_list_arrows(cairo_t* cr, Look up, Look down)
{
    draw_arrow(cr, { 17.5, 511.5 }, { 49.5, 511.5 }, { 33.5, 482 }, up);
    draw_arrow(cr, { 17.5, 520.5 }, { 49.5, 520.5 }, { 33.5, 550 }, down);
}

void draw_page_arrows(cairo_t* cr, Look previous, Look next)
{
    draw_arrow(cr, { 711.5, 562 }, { 711.5, 593 }, { 684.5, 577.5 }, previous);
    draw_arrow(cr, { 720.5, 562 }, { 720.5, 593 }, { 747, 577.5 }, next);
}

// Everything of the chapter screen that no button changes.
void draw_chapter_backdrop(cairo_t* cr)
{
    draw_screen_backdrop(cr, content::ScreenWidth, content::ScreenHeight);
    draw_top_bar(cr);
    draw_list_frame(cr);
    draw_page_frame(cr);
    draw_status_band(cr, status_band);
}

void draw_chapter_screen(cairo_t* cr, const Layer& backdrop, const ChapterLooks& looks)
{
    backdrop.paint(cr);
    draw_plaque(cr, tomain_plaque, looks.tomain, Tone::Gold, "На главную", 14);
    draw_plaque(cr, exit_plaque, looks.exit, Tone::Ember, "Выход", 14);
    draw_list_arrows(cr, looks.up, looks.down);
    draw_page_arrows(cr, looks.previous, looks.next);
    draw_tool(cr, Tool::Print, looks.tools[0]);
    draw_tool(cr, Tool::Index, looks.tools[1]);
    draw_tool(cr, Tool::Atlas, looks.tools[2]);
}

platform::Bitmap chapter_cell(const Layer& backdrop, Rect cell, const ChapterLooks& looks)
{
    return render(cell, [&](cairo_t* cr) { draw_chapter_screen(cr, backdrop, looks); });
}

// ---- The cover panel -----------------------------------------------------------

void draw_cover(cairo_t* cr)
{
    Box const panel = box_of(cover_area.left - 10, cover_area.top, cover_area.right - 1, cover_area.bottom);
    rounded_rect(cr, panel.moved(1, 0), 10);
    set_color(cr, palette::black, 0.5);
    cairo_fill(cr);
    rounded_rect(cr, panel, 10);
    PatternHandle const wood(cairo_pattern_create_linear(panel.x, 0, panel.right(), 0));
    cairo_pattern_add_color_stop_rgb(wood.get(), 0, 0.36, 0.2, 0.11);
    cairo_pattern_add_color_stop_rgb(wood.get(), 0.8, 0.52, 0.3, 0.16);
    cairo_pattern_add_color_stop_rgb(wood.get(), 1, 0.32, 0.18, 0.1);
    cairo_set_source(cr, wood.get());
    cairo_fill(cr);
    rounded_rect(cr, panel.inset(6), 6);
    set_color(cr, palette::gold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    rounded_rect(cr, panel.inset(9), 4);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    double const cx = (cover_area.left + cover_area.right) / 2.0;
    draw_lotus(cr, cx, 280, 50, 5, palette::gold, 0.9, 0);
    draw_rule(cr, cx - 70, cx + 70, 292, palette::gold);
    text_centered(cr, "Вельмора", cx, 318, Face::SerifBoldItalic, 24, palette::gold_light);
}

// ---- Sub-topic rows --------------------------------------------------------------

// Row look 0 idle, 1..6 fading from lit to idle, 7 under the cursor, 8 current.
void draw_row(cairo_t* cr, int look)
{
    content::Size const cell = content::slot_picture(Slot::TopicRows).cell;
    cairo_rectangle(cr, 0, 0, cell.width, cell.height);
    set_color(cr, band_color);
    cairo_fill(cr);
    Box const button { 2, 5, 171, 35 };
    Rgb const idle_top = rgb8(124, 74, 42);
    Rgb const idle_bottom = rgb8(88, 50, 28);
    Rgb const lit_top = rgb8(226, 146, 64);
    Rgb const lit_bottom = rgb8(168, 92, 36);
    double const t = look >= content::RowSelected ? 0 : look / static_cast<double>(content::RowLit);
    Rgb top = mix(idle_top, lit_top, t);
    Rgb bottom = mix(idle_bottom, lit_bottom, t);
    Rgb border = mix(rgb8(168, 112, 60), palette::gold_light, t);
    if (look == content::RowSelected) {
        top = rgb8(176, 56, 36);
        bottom = rgb8(112, 26, 16);
        border = palette::gold;
    }
    if (look == content::RowLit) {
        rounded_rect(cr, button, 8);
        glow_path(cr, palette::amber, 3, 0.7);
        cairo_new_path(cr);
    }
    rounded_rect(cr, button.moved(1, 1.5), 8);
    set_color(cr, palette::black, 0.45);
    cairo_fill(cr);
    rounded_rect(cr, button, 8);
    set_vertical_gradient(cr, button, top, bottom);
    cairo_fill_preserve(cr);
    set_color(cr, border);
    cairo_set_line_width(cr, look == content::RowSelected ? 2 : 1.2);
    cairo_stroke(cr);
    rounded_rect(cr, button.inset(2), 6);
    set_color(cr, palette::white, 0.12 + 0.2 * t);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The bullet left of the caption.
    double const radius = look == content::RowSelected ? 4.5 : 3.5;
    ellipse(cr, 13, 22.5, radius, radius);
    set_color(cr, look == content::RowSelected ? palette::amber : mix(palette::gold, palette::gold_light, t));
    cairo_fill_preserve(cr);
    set_color(cr, palette::black, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// ---- The index overlay -----------------------------------------------------------

void draw_index_overlay(cairo_t* cr)
{
    Box const area = box_of(index_area.left, index_area.top, index_area.right, index_area.bottom);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    set_color(cr, palette::gold_dark);
    cairo_fill(cr);
    cairo_rectangle(cr, area.x + 1.5, area.y + 1.5, area.w - 3, area.h - 3);
    set_color(cr, palette::gold_light);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, area.x + 3, area.y + 3, area.w - 6, area.h - 6);
    set_color(cr, index_paper);
    cairo_fill(cr);
    // The magnifier before the search line and the box around it.
    set_color(cr, palette::ink);
    cairo_set_line_width(cr, 1.6);
    ellipse(cr, 14, 140, 4, 4);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 17, 143);
    cairo_line_to(cr, 20.5, 146.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 22.5, 132.5, 154, 19);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 158.5);
    cairo_line_to(cr, 176, 158.5);
    set_color(cr, palette::gold_dark, 0.8);
    cairo_stroke(cr);
    // Faint lines between the rows.
    set_color(cr, rgb8(212, 178, 104));
    for (int i = 0; i < content::IndexVisibleRows - 1; ++i) {
        double const y = content::IndexRowsTop + content::IndexRowPitch * i + 16.5;
        cairo_move_to(cr, 22, y);
        cairo_line_to(cr, 176, y);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 450.5);
    cairo_line_to(cr, 176, 450.5);
    set_color(cr, palette::gold_dark, 0.8);
    cairo_stroke(cr);
    text_centered(cr, "Индексный поиск", 93, 457.5, Face::SerifBoldItalic, 11, palette::ink);
}

// ---- Picture and video views -------------------------------------------------------

enum class StripIcon {
    Back,
    Play,
    Pause,
    Stop,
    StepBack,
    StepForward,
};

void draw_strip_icon(cairo_t* cr, StripIcon icon, double cx, double cy, Rgb color)
{
    set_color(cr, color);
    switch (icon) {
    case StripIcon::Back:
        cairo_set_line_width(cr, 2.6);
        cairo_arc(cr, cx + 1, cy + 1, 7, -std::numbers::pi / 2, std::numbers::pi / 2);
        cairo_move_to(cr, cx + 1, cy + 8);
        cairo_line_to(cr, cx - 6, cy + 8);
        cairo_stroke(cr);
        polygon(cr, { { cx - 1, cy - 11 }, { cx - 1, cy - 1 }, { cx - 8, cy - 6 } });
        cairo_fill(cr);
        break;
    case StripIcon::Play:
        polygon(cr, { { cx - 5, cy - 8 }, { cx - 5, cy + 8 }, { cx + 8, cy } });
        cairo_fill(cr);
        break;
    case StripIcon::Pause:
        cairo_rectangle(cr, cx - 6, cy - 7, 4.5, 14);
        cairo_rectangle(cr, cx + 1.5, cy - 7, 4.5, 14);
        cairo_fill(cr);
        break;
    case StripIcon::Stop:
        cairo_rectangle(cr, cx - 6, cy - 6, 12, 12);
        cairo_fill(cr);
        break;
    case StripIcon::StepBack:
        polygon(cr, { { cx, cy - 7 }, { cx, cy + 7 }, { cx - 8, cy } });
        polygon(cr, { { cx + 8, cy - 7 }, { cx + 8, cy + 7 }, { cx, cy } });
        cairo_fill(cr);
        break;
    case StripIcon::StepForward:
        polygon(cr, { { cx, cy - 7 }, { cx, cy + 7 }, { cx + 8, cy } });
        polygon(cr, { { cx - 8, cy - 7 }, { cx - 8, cy + 7 }, { cx, cy } });
        cairo_fill(cr);
        break;
    }
}

// Cell 0 idle, 1 under the cursor, 2 active (playing, paused, stopped, held).
void draw_strip_button(cairo_t* cr, StripIcon icon, int cell)
{
    cairo_rectangle(cr, 0, 0, 40, 40);
    set_color(cr, palette::backdrop);
    cairo_fill(cr);
    double const cx = 20;
    double const cy = 20;
    double const radius = 15;
    if (cell != 2) {
        ellipse(cr, cx + 1, cy + 1.5, radius, radius);
        set_color(cr, palette::black, 0.45);
        cairo_fill(cr);
    }
    ellipse(cr, cx, cy, radius, radius);
    Box const bounds { cx - radius, cy - radius, 2 * radius, 2 * radius };
    Rgb icon_color = palette::gold_light;
    switch (cell) {
    case 0:
        set_vertical_gradient(cr, bounds, palette::copper, palette::chestnut);
        break;
    case 1:
        glow_path(cr, palette::amber, 3, 0.9);
        set_vertical_gradient(cr, bounds, rgb8(255, 240, 196), palette::amber);
        icon_color = rgb8(96, 30, 6);
        break;
    default:
        set_vertical_gradient(cr, bounds, rgb8(130, 30, 14), rgb8(214, 84, 40));
        icon_color = palette::white;
        break;
    }
    cairo_fill_preserve(cr);
    set_color(cr, cell == 2 ? palette::gold_light : palette::gold);
    cairo_set_line_width(cr, cell == 2 ? 2 : 1.4);
    cairo_stroke(cr);
    double const shift = cell == 2 ? 1 : 0;
    draw_strip_icon(cr, icon, cx + shift, cy + shift, icon_color);
}

platform::Bitmap standalone(content::Size size, const Scene& scene)
{
    return render({ 0, 0, size.width, size.height }, scene);
}

std::string path_of(const std::string& graph_dir, Slot slot)
{
    return graph_dir + std::string(content::slot_file(slot));
}

// The list rows, one cell a row look.
void write_list_rows(const std::string& graph_dir)
{
    std::vector<platform::Bitmap> rows;
    for (int look = 0; look < content::RowLooks; ++look)
        rows.push_back(standalone(
            content::slot_picture(Slot::TopicRows).cell, [look](cairo_t* cr) { draw_row(cr, look); }));
    save_bmp(stack_down(rows), path_of(graph_dir, Slot::TopicRows));
}

// The main-menu and exit buttons, one cell a look.
void write_corner_buttons(const std::string& graph_dir, const Layer& backdrop)
{
    std::vector<platform::Bitmap> tomain;
    std::vector<platform::Bitmap> exit;
    for (Look look : all_looks) {
        ChapterLooks looks;
        looks.tomain = look;
        looks.exit = look;
        tomain.push_back(chapter_cell(backdrop, content::ToMainPlace, looks));
        exit.push_back(chapter_cell(backdrop, content::ChapterExitPlace, looks));
    }
    save_bmp(stack_down(tomain), path_of(graph_dir, Slot::ToMainButton));
    save_bmp(stack_down(exit), path_of(graph_dir, Slot::ExitButton));
}

// Arrow pairs: each cell shows both arrows of a pair in the looks that
// content::arrow_pair_cell gives it.
void write_arrow_pairs(const std::string& graph_dir, const Layer& backdrop)
{
    std::vector<platform::Bitmap> list_arrows(
        static_cast<std::size_t>(content::slot_picture(Slot::ListArrows).cells));
    std::vector<platform::Bitmap> page_arrows(
        static_cast<std::size_t>(content::slot_picture(Slot::PageArrows).cells));
    for (Look first : all_looks) {
        for (Look second : all_looks) {
            auto const cell = static_cast<std::size_t>(content::arrow_pair_cell(first, second));
            ChapterLooks looks;
            looks.up = first;
            looks.down = second;
            list_arrows[cell] = chapter_cell(backdrop, content::ListArrowsPlace, looks);
            ChapterLooks pages;
            pages.next = first;
            pages.previous = second;
            page_arrows[cell] = chapter_cell(backdrop, content::PageArrowsPlace, pages);
        }
    }
    save_bmp(stack_across(list_arrows), path_of(graph_dir, Slot::ListArrows));
    save_bmp(stack_down(page_arrows), path_of(graph_dir, Slot::PageArrows));
}

// The print, index and atlas buttons in the cells content::tool_cell gives them.
void write_tool_buttons(const std::string& graph_dir, const Layer& backdrop)
{
    std::vector<platform::Bitmap> tools(
        static_cast<std::size_t>(content::slot_picture(Slot::ToolButtons).cells));
    tools[0] = chapter_cell(backdrop, content::ToolButtonsPlace, ChapterLooks {});
    for (std::size_t tool = 0; tool < 3; ++tool) {
        for (Look look : { Look::Lit, Look::Pressed }) {
            ChapterLooks looks;
            looks.tools[tool] = look;
            auto const cell = static_cast<std::size_t>(content::tool_cell(static_cast<int>(tool), look));
            tools[cell] = chapter_cell(backdrop, content::ToolButtonsPlace, looks);
        }
    }
    save_bmp(stack_down(tools), path_of(graph_dir, Slot::ToolButtons));
}

// The control strip: its backdrop and its buttons, three cells each.
void write_strip_art(const std::string& graph_dir)
{
    // One flat colour: the strip pieces are cut from its top-left corner.
    content::Size const backdrop = content::slot_picture(Slot::Backdrop).size;
    save_bmp(platform::Bitmap(backdrop.width, backdrop.height, pixel_of(palette::backdrop)),
        path_of(graph_dir, Slot::Backdrop));

    struct StripFile {
        Slot slot;
        StripIcon icon;
    };
    constexpr std::array<StripFile, 6> strip_files { { { Slot::StripBack, StripIcon::Back },
        { Slot::StripPlay, StripIcon::Play }, { Slot::StripPause, StripIcon::Pause },
        { Slot::StripStop, StripIcon::Stop }, { Slot::StripStepBack, StripIcon::StepBack },
        { Slot::StripStepForward, StripIcon::StepForward } } };
    for (StripFile const& file : strip_files) {
        const content::SlotPicture& picture = content::slot_picture(file.slot);
        std::vector<platform::Bitmap> cells;
        for (int cell = 0; cell < picture.cells; ++cell)
            cells.push_back(
                standalone(picture.cell, [&](cairo_t* cr) { draw_strip_button(cr, file.icon, cell); }));
        save_bmp(stack_across(cells), path_of(graph_dir, file.slot));
    }
}

}

void write_chapter_art(const std::string& graph_dir)
{
    Layer const backdrop(draw_chapter_backdrop);
    ChapterLooks const idle;
    platform::Bitmap const background = chapter_cell(backdrop, content::ScreenRect, idle);
    save_bmp(background, path_of(graph_dir, Slot::ChapterBackground));

    // A part of the idle chapter screen with a panel drawn over it.
    auto const save_panel = [&](Slot slot, Rect area, void (*draw_panel)(cairo_t*)) {
        save_bmp(render(area,
                     [&](cairo_t* cr) {
                         draw_chapter_screen(cr, backdrop, idle);
                         draw_panel(cr);
                     }),
            path_of(graph_dir, slot));
    };
    save_panel(Slot::ListCover, cover_area, draw_cover);
    write_list_rows(graph_dir);
    write_corner_buttons(graph_dir, backdrop);
    write_arrow_pairs(graph_dir, backdrop);
    write_tool_buttons(graph_dir, backdrop);
    save_panel(Slot::IndexPanel, index_area, draw_index_overlay);
    write_strip_art(graph_dir);
}

}
