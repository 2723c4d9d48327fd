// The main menu: its background with every control idle and every list
// unfolded, and the strips of lit, pressed and folding looks that the menu
// draws over it. Every cell is cut from the same scene drawn with one
// control changed, so cells and background join without a seam.

#include "art_common.h"
#include "art_families.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

using platform::Rect;

struct Group {
    std::string_view title;
    Rect header_cell; // where the header strip is drawn
    int header_cell_width; // the width of one header frame (drawn stretched when narrower)
    Box plaque; // the header button inside its cell
    Rect panel; // where the list panel strip is drawn
    int first_item_top; // top of the first item cell
    int item_pitch; // distance between item cells as drawn
    int item_left; // left of every item cell
    std::array<std::string_view, 7> items;
    int item_count;
};

constexpr int item_width = 211;
constexpr int item_height = 42;

constexpr std::array<Group, 3> groups { {
    { "Виды и техника массажа", { 62, 176, 299, 236 }, 237, box_of(80, 190, 294, 230), { 73, 236, 290, 534 },
        236, 42, 75,
        { "Классический", "Косметический", "Точечный", "Эротический", "Спортивный", "Национальные виды",
            "Другие виды" },
        7 },
    { "История массажа", { 303, 223, 540, 283 }, 237, box_of(322, 235, 535, 275), { 316, 284, 535, 456 }, 285,
        42, 318, { "Древние цивилизации", "Средневековая Европа", "Древние славяне", "Отечественная школа" },
        4 },
    { "Основы массажа", { 550, 272, 788, 329 }, 237, box_of(565, 285, 781, 322), { 561, 329, 774, 417 }, 329,
        43, 562, { "Механизм действия", "Основы проведения" }, 2 },
} };

// The first item of each group in the run of all thirteen.
constexpr std::array<int, 3> first_item_index { 0, 7, 11 };
constexpr int item_total = 13;

constexpr Rect emergency_cell { 551, 450, 759, 498 };
constexpr Box emergency_plaque = box_of(561, 456, 754, 488);
constexpr Rect leave_cell { 485, 530, 780, 573 };
constexpr Box authors_plaque = box_of(496, 536, 610, 565);
constexpr Box exit_plaque = box_of(662, 538, 775, 565);
constexpr Box status_strip = box_of(85, 552, 440, 575);

struct MenuLooks {
    std::array<Look, 3> headers { Look::Idle, Look::Idle, Look::Idle };
    Look emergency { Look::Idle };
    Look authors { Look::Idle };
    Look exit { Look::Idle };
    std::array<Look, item_total> items {};
    std::array<double, 3> unfolded { 1, 1, 1 };
};

Rect item_cell(const Group& group, int i)
{
    int const top = group.first_item_top + group.item_pitch * i;
    return { group.item_left, top, group.item_left + item_width, top + item_height };
}

void draw_title(cairo_t* cr)
{
    std::string_view const title = "Вельмора — энциклопедия массажа";
    double const size = 34;
    text_centered(cr, title, 402, 64, Face::SerifBoldItalic, size, palette::black);
    text_centered(cr, title, 400, 62, Face::SerifBoldItalic, size, palette::gold);
    draw_rule(cr, 170, 630, 96, palette::gold);
    text_centered(cr, "мультимедийный справочник", 400, 116, Face::Serif, 15, palette::gold_light);
}

// A wooden roll with end knobs, centred on y.
void draw_roll(cairo_t* cr, double left, double right, double y)
{
    Box const body { left + 4, y - 4, right - left - 8, 8 };
    cairo_rectangle(cr, body.x, body.y + 1.5, body.w, body.h);
    set_color(cr, palette::black, 0.35);
    cairo_fill(cr);
    rounded_rect(cr, body, 3);
    PatternHandle const shade(cairo_pattern_create_linear(0, body.y, 0, body.bottom()));
    cairo_pattern_add_color_stop_rgb(shade.get(), 0, 0.55, 0.33, 0.17);
    cairo_pattern_add_color_stop_rgb(shade.get(), 0.35, 0.86, 0.64, 0.38);
    cairo_pattern_add_color_stop_rgb(shade.get(), 1, 0.36, 0.2, 0.1);
    cairo_set_source(cr, shade.get());
    cairo_fill(cr);
    for (double x : { left + 4.5, right - 4.5 }) {
        ellipse(cr, x, y, 3.5, 5.5);
        set_color(cr, palette::gold_dark);
        cairo_fill_preserve(cr);
        set_color(cr, palette::gold_light, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void draw_item(cairo_t* cr, const Group& group, int i, Look look)
{
    Rect const cell = item_cell(group, i);
    Box const button { cell.left + 10.0, cell.top + 5.0, 196, 27 };
    std::string_view const caption = group.items[static_cast<std::size_t>(i)];
    double const size = fit_size(cr, caption, Face::SansBold, 14, button.w - 14);
    cairo_save(cr);
    switch (look) {
    case Look::Idle:
        rounded_rect(cr, button, 8);
        set_color(cr, palette::parchment_shade, 0.45);
        cairo_fill_preserve(cr);
        set_color(cr, palette::gold_dark, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        text_raised(
            cr, caption, button.cx(), button.cy(), Face::SansBold, size, palette::ink, rgb8(255, 246, 200));
        break;
    case Look::Lit:
        draw_plaque(cr, button, Look::Lit, Tone::Gold, caption, size);
        break;
    case Look::Pressed:
        draw_plaque(cr, button, Look::Pressed, Tone::Gold, caption, size);
        break;
    }
    cairo_restore(cr);
}

// The list panel of a group: a parchment scroll hanging under its header,
// unrolled to the fraction `unfolded` (0 only the rolls, 1 the whole list).
void draw_list(cairo_t* cr, int g, double unfolded, const MenuLooks& looks)
{
    Group const& group = groups[static_cast<std::size_t>(g)];
    double const left = group.panel.left;
    double const right = group.panel.right;
    double const top_roll = group.plaque.bottom() + 4;
    // Rolls, knobs and shadows stay inside the panel's rectangle: whatever
    // lay outside it would stay on the screen when the panel folds.
    double const full_bottom = group.panel.bottom - 7;
    double const bottom_roll = top_roll + 10 + (full_bottom - top_roll - 10) * unfolded;

    // Cords from the header to the top roll.
    cairo_save(cr);
    set_color(cr, palette::gold_dark);
    cairo_set_line_width(cr, 2);
    for (double x : { left + 24, right - 24 }) {
        cairo_move_to(cr, x, group.plaque.bottom() - 2);
        cairo_line_to(cr, x, top_roll);
    }
    cairo_stroke(cr);

    Box const sheet { left + 2, top_roll, right - left - 4, bottom_roll - top_roll };
    cairo_rectangle(cr, sheet.x + 2, sheet.y, sheet.w, sheet.h);
    set_color(cr, palette::black, 0.3);
    cairo_fill(cr);
    cairo_rectangle(cr, sheet.x, sheet.y, sheet.w, sheet.h);
    set_color(cr, palette::parchment);
    cairo_fill(cr);
    // Darker edges, as old paper has.
    PatternHandle const edge(cairo_pattern_create_linear(sheet.x, 0, sheet.right(), 0));
    cairo_pattern_add_color_stop_rgba(edge.get(), 0, 0.6, 0.45, 0.2, 0.35);
    cairo_pattern_add_color_stop_rgba(edge.get(), 0.08, 0.6, 0.45, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(edge.get(), 0.92, 0.6, 0.45, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(edge.get(), 1, 0.6, 0.45, 0.2, 0.35);
    cairo_set_source(cr, edge.get());
    cairo_rectangle(cr, sheet.x, sheet.y, sheet.w, sheet.h);
    cairo_fill(cr);

    // The items on the unrolled part of the sheet.
    cairo_save(cr);
    cairo_rectangle(cr, sheet.x, sheet.y, sheet.w, sheet.h);
    cairo_clip(cr);
    for (int i = 0; i < group.item_count; ++i)
        draw_item(cr, group, i,
            looks.items[static_cast<std::size_t>(first_item_index[static_cast<std::size_t>(g)] + i)]);
    cairo_restore(cr);

    draw_roll(cr, left, right, top_roll);
    draw_roll(cr, left, right, bottom_roll);
    cairo_restore(cr);
}

void draw_emergency(cairo_t* cr, Look look)
{
    draw_plaque(cr, emergency_plaque, look, Tone::Ember, "", 15);
    double const shift = look == Look::Pressed ? 1 : 0;
    // A white cross in a circle at the left end.
    double const cx = emergency_plaque.x + 20 + shift;
    double const cy = emergency_plaque.cy() + shift;
    ellipse(cr, cx, cy, 10, 10);
    set_color(cr, palette::white, look == Look::Pressed ? 0.85 : 1.0);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 2.5, cy - 7, 5, 14);
    cairo_rectangle(cr, cx - 7, cy - 2.5, 14, 5);
    set_color(cr, look == Look::Pressed ? rgb8(120, 30, 16) : palette::ember);
    cairo_fill(cr);
    Rgb const caption = look == Look::Idle ? rgb8(255, 236, 204)
                                           : (look == Look::Lit ? palette::white : rgb8(255, 214, 170));
    text_raised(cr, "Скорая помощь", emergency_plaque.cx() + 12 + shift, cy, Face::SansBold, 16, caption,
        rgb8(70, 14, 4));
}

// Everything of the menu that no control changes.
void draw_menu_backdrop(cairo_t* cr)
{
    draw_screen_backdrop(cr, 800, 600);
    draw_lotus(cr, 700, 235, 80, 7, palette::gold, 0.10, 0.22);
    draw_title(cr);
    draw_status_band(cr, status_strip);
}

void draw_main_menu(cairo_t* cr, const Layer& backdrop, const MenuLooks& looks)
{
    backdrop.paint(cr);
    for (int g = 0; g < 3; ++g) {
        Group const& group = groups[static_cast<std::size_t>(g)];
        draw_list(cr, g, looks.unfolded[static_cast<std::size_t>(g)], looks);
        draw_plaque(
            cr, group.plaque, looks.headers[static_cast<std::size_t>(g)], Tone::Gold, group.title, 15.5);
    }
    draw_emergency(cr, looks.emergency);
    draw_plaque(cr, authors_plaque, looks.authors, Tone::Gold, "Об авторах", 14);
    draw_plaque(cr, exit_plaque, looks.exit, Tone::Ember, "Выход", 14);
}

// Frames of one control stacked downwards: frame k is `cell` of the menu drawn
// with the looks that `vary(k)` gives.
template <typename Vary>
platform::Bitmap frames_down(const Layer& backdrop, Rect cell, int count, Vary vary, int frame_width = 0)
{
    std::vector<platform::Bitmap> frames;
    for (int k = 0; k < count; ++k) {
        MenuLooks looks;
        vary(looks, k);
        Scene const scene = [&](cairo_t* cr) { draw_main_menu(cr, backdrop, looks); };
        if (frame_width > 0 && frame_width != cell.width())
            frames.push_back(render_squeezed(cell, frame_width, scene));
        else
            frames.push_back(render(cell, scene));
    }
    return stack_down(frames);
}

void draw_splash(cairo_t* cr)
{
    draw_screen_backdrop(cr, 800, 600);
    draw_lotus(cr, 400, 250, 150, 7, palette::gold, 0.10, 0.22);
    text_centered(cr, "Вельмора", 403, 283, Face::SerifBoldItalic, 84, palette::black);
    text_centered(cr, "Вельмора", 400, 280, Face::SerifBoldItalic, 84, palette::gold);
    draw_rule(cr, 200, 600, 340, palette::gold);
    text_centered(cr, "Энциклопедия массажа", 400, 375, Face::Serif, 28, palette::gold_light);
    text_centered(cr, "Загрузка...", 400, 520, Face::Sans, 16, palette::parchment);
}

}

void write_menu_art(const std::string& graph_dir)
{
    Layer const backdrop(draw_menu_backdrop);
    MenuLooks const idle;
    save_bmp(render({ 0, 0, 800, 600 }, [&](cairo_t* cr) { draw_main_menu(cr, backdrop, idle); }),
        graph_dir + "s0.bmp");

    char const* const header_files[3] = { "s0b1.bmp", "s0b2.bmp", "s0b3.bmp" };
    for (int g = 0; g < 3; ++g) {
        Group const& group = groups[static_cast<std::size_t>(g)];
        save_bmp(
            frames_down(
                backdrop, group.header_cell, 3,
                [g](MenuLooks& looks, int k) { looks.headers[static_cast<std::size_t>(g)] = look_of(k); },
                group.header_cell_width),
            graph_dir + header_files[g]);
    }
    save_bmp(frames_down(
                 backdrop, emergency_cell, 3, [](MenuLooks& looks, int k) { looks.emergency = look_of(k); }),
        graph_dir + "s0b4.bmp");
    // Rows: both idle, authors lit, authors pressed, exit lit, exit pressed.
    save_bmp(frames_down(backdrop, leave_cell, 5,
                 [](MenuLooks& looks, int k) {
                     if (k >= 1 && k <= 2)
                         looks.authors = look_of(k);
                     if (k >= 3)
                         looks.exit = look_of(k - 2);
                 }),
        graph_dir + "s0b56.bmp");

    char const* const list_files[3] = { "list1.bmp", "list2.bmp", "list3.bmp" };
    for (int g = 0; g < 3; ++g) {
        Group const& group = groups[static_cast<std::size_t>(g)];
        std::vector<platform::Bitmap> frames;
        for (int k = 0; k < 10; ++k) {
            MenuLooks looks;
            looks.unfolded[static_cast<std::size_t>(g)] = (9 - k) / 9.0;
            frames.push_back(render(group.panel, [&](cairo_t* cr) { draw_main_menu(cr, backdrop, looks); }));
        }
        save_bmp(stack_across(frames), graph_dir + list_files[g]);

        for (int i = 0; i < group.item_count; ++i) {
            int const index = first_item_index[static_cast<std::size_t>(g)] + i;
            save_bmp(frames_down(backdrop, item_cell(group, i), 3,
                         [index](MenuLooks& looks, int k) {
                             looks.items[static_cast<std::size_t>(index)] = look_of(k);
                         }),
                graph_dir + std::to_string(g + 1) + "_" + std::to_string(i + 1) + ".bmp");
        }
    }

    save_bmp(render({ 0, 0, 800, 600 }, draw_splash), graph_dir + "load.bmp");
}

}
