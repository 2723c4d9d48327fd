// The main menu: its background with every control idle and every list
// unfolded, and the strips of lit, pressed and folding looks that the menu
// draws over it. Every cell is cut from the same scene drawn with one
// control changed, so cells and background join without a seam.

#include "art_common.h"
#include "art_families.h"

#include "content/data_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace contentgen::art {

namespace {

using content::Slot;
using platform::Rect;

// A group's header caption and plaque and its items' captions; where its
// cells lie is the screen layout's (content::menu_groups).
struct Group {
    std::string_view title;
    Box plaque; // the header button inside its cell
    std::array<std::string_view, 7> items;
};

constexpr std::array<Group, 3> groups { {
    { "Виды и техника массажа", box_of(67, 190, 294, 230),
        { "Классический", "Косметический", "Точечный", "Эротический", "Спортивный", "Национальные виды",
            "Другие виды" } },
    { "История массажа", box_of(322, 235, 535, 275),
        { "Древние цивилизации", "Средневековая Европа", "Древние славяне", "Отечественная школа" } },
    { "Основы массажа", box_of(565, 285, 781, 322), { "Механизм действия", "Основы проведения" } },
} };

const content::MenuGroupPlaces& places_of(int g)
{
    return content::menu_group(g);
}

constexpr Box emergency_plaque = box_of(561, 456, 754, 488);
constexpr Box authors_plaque = box_of(496, 536, 610, 565);
constexpr Box exit_plaque = box_of(662, 538, 775, 565);
constexpr Box status_strip = box_of(content::MenuStatusBand);

struct MenuLooks {
    std::array<Look, 3> headers { Look::Idle, Look::Idle, Look::Idle };
    Look emergency { Look::Idle };
    Look authors { Look::Idle };
    Look exit { Look::Idle };
    std::array<Look, content::MenuItemCount> items {};
    std::array<double, 3> unfolded { 1, 1, 1 };
};

void draw_title(cairo_t* cr)
{
    std::string_view const title = "Вельмора — энциклопедия массажа";
    double const size = 34;
    text_centered(cr, title, 402, 64, Face::SerifBoldItalic, size, palette::black);
    text_centered(cr, title, 400, 62, Face::SerifBoldItalic, size, palette::gold);
    draw_rule(cr, 170, 630, 96, palette::gold);
    text_centered(cr, "мультимедийное издание", 400, 116, Face::Serif, 15, palette::gold_light);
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

void draw_item(cairo_t* cr, int g, int i, Look look)
{
    Group const& group = groups[static_cast<std::size_t>(g)];
    Rect const cell = content::menu_item_place(places_of(g), i);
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
    Rect const panel = places_of(g).list_place;
    double const left = panel.left;
    double const right = panel.right;
    double const top_roll = group.plaque.bottom() + 4;
    // Rolls, knobs and shadows stay inside the panel's rectangle: whatever
    // lay outside it would stay on the screen when the panel folds.
    double const full_bottom = panel.bottom - 7;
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
    for (int i = 0; i < places_of(g).item_count; ++i)
        draw_item(cr, g, i, looks.items[static_cast<std::size_t>(places_of(g).first_entry + i)]);
    cairo_restore(cr);

    draw_roll(cr, left, right, top_roll);
    draw_roll(cr, left, right, bottom_roll);
    cairo_restore(cr);
}

void draw_emergency(cairo_t* cr, Look look)
{
    draw_plaque(cr, emergency_plaque, look, Tone::Ember, "", 15);
    double const shift = look == Look::Pressed ? 1 : 0;
    // The first-aid sign at the left end: a white cross on a green square
    // with a white rim (a red cross would be the protected emblem).
    double const cx = emergency_plaque.x + 20 + shift;
    double const cy = emergency_plaque.cy() + shift;
    Box const sign { cx - 10.5, cy - 10.5, 21, 21 };
    rounded_rect(cr, sign.inset(-1.2), 4.5);
    set_color(cr, palette::white, look == Look::Pressed ? 0.85 : 1.0);
    cairo_fill(cr);
    rounded_rect(cr, sign, 3.5);
    set_color(cr, look == Look::Pressed ? rgb8(0, 104, 56) : rgb8(0, 146, 76));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 2.75, cy - 7.5, 5.5, 15);
    cairo_rectangle(cr, cx - 7.5, cy - 2.75, 15, 5.5);
    set_color(cr, palette::white, look == Look::Pressed ? 0.9 : 1.0);
    cairo_fill(cr);
    Rgb const caption = look == Look::Idle ? rgb8(255, 236, 204)
                                           : (look == Look::Lit ? palette::white : rgb8(255, 214, 170));
    text_raised(cr, "Скорая помощь", emergency_plaque.cx() + 12 + shift, cy, Face::SansBold, 16, caption,
        rgb8(70, 14, 4));
}

// Everything of the menu that no control changes.
void draw_menu_backdrop(cairo_t* cr)
{
    draw_screen_backdrop(cr, content::ScreenWidth, content::ScreenHeight);
    draw_lotus(cr, 700, 235, 80, 7, palette::gold, 0.10, 0.22);
    draw_title(cr);
    draw_status_band(cr, status_strip);
}

// The three group headers are set in one size, the largest at which each
// fits its plaque.
double header_size(cairo_t* cr)
{
    double size = 15.5;
    for (auto const& group : groups)
        size = std::min(size, fit_size(cr, group.title, Face::SansBold, 15.5, group.plaque.w - 12));
    return size;
}

void draw_main_menu(cairo_t* cr, const Layer& backdrop, const MenuLooks& looks)
{
    backdrop.paint(cr);
    double const headers = header_size(cr);
    for (int g = 0; g < 3; ++g) {
        Group const& group = groups[static_cast<std::size_t>(g)];
        draw_list(cr, g, looks.unfolded[static_cast<std::size_t>(g)], looks);
        draw_plaque(
            cr, group.plaque, looks.headers[static_cast<std::size_t>(g)], Tone::Gold, group.title, headers);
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
    draw_screen_backdrop(cr, content::ScreenWidth, content::ScreenHeight);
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
    auto const path = [&](Slot slot) { return graph_dir + std::string(content::slot_file(slot)); };
    auto const cells = [](Slot slot) { return content::slot_picture(slot).cells; };
    Layer const backdrop(draw_menu_backdrop);
    MenuLooks const idle;
    save_bmp(render(content::ScreenRect, [&](cairo_t* cr) { draw_main_menu(cr, backdrop, idle); }),
        path(Slot::MenuBackground));

    for (int g = 0; g < 3; ++g) {
        content::MenuGroupPlaces const& places = places_of(g);
        save_bmp(
            frames_down(
                backdrop, places.header_place, cells(places.header),
                [g](MenuLooks& looks, int k) { looks.headers[static_cast<std::size_t>(g)] = look_of(k); },
                content::slot_picture(places.header).cell.width),
            path(places.header));
    }
    save_bmp(frames_down(backdrop, content::HelpButtonPlace, cells(Slot::HelpButton),
                 [](MenuLooks& looks, int k) { looks.emergency = look_of(k); }),
        path(Slot::HelpButton));
    // The authors and exit buttons share their cells as the program picks them.
    save_bmp(frames_down(backdrop, content::AuthorsExitPlace, cells(Slot::AuthorsExitButtons),
                 [](MenuLooks& looks, int k) {
                     for (Look look : { Look::Lit, Look::Pressed }) {
                         if (k == content::leave_cell(content::LeaveButton::Authors, look))
                             looks.authors = look;
                         if (k == content::leave_cell(content::LeaveButton::Exit, look))
                             looks.exit = look;
                     }
                 }),
        path(Slot::AuthorsExitButtons));

    for (int g = 0; g < 3; ++g) {
        content::MenuGroupPlaces const& places = places_of(g);
        // Cell 0 the list unfolded, the last one folded.
        double const last = cells(places.list) - 1;
        std::vector<platform::Bitmap> frames;
        for (int k = 0; k < cells(places.list); ++k) {
            MenuLooks looks;
            looks.unfolded[static_cast<std::size_t>(g)] = (last - k) / last;
            frames.push_back(
                render(places.list_place, [&](cairo_t* cr) { draw_main_menu(cr, backdrop, looks); }));
        }
        save_bmp(stack_across(frames), path(places.list));

        for (int i = 0; i < places.item_count; ++i) {
            int const index = places.first_entry + i;
            Slot const item = content::slot_after(places.first_item, i);
            save_bmp(frames_down(backdrop, content::menu_item_place(places, i), cells(item),
                         [index](MenuLooks& looks, int k) {
                             looks.items[static_cast<std::size_t>(index)] = look_of(k);
                         }),
                path(item));
        }
    }

    save_bmp(render(content::ScreenRect, draw_splash), graph_dir + std::string(content::SplashFile));
}

}
