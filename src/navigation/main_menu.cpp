// The main menu: three group headers that unfold their chapter lists, the
// chapter items, and the authors, emergency-help and exit buttons.

#include "app/form1.h"

#include "content/screen_layout.h"
#include "platform/geometry.h"

#include <array>
#include <cstddef>
#include <optional>

namespace {

using content::Look;
using content::Slot;

struct HitBox {
    int left, right, top, bottom;
    bool holds(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

// Hit boxes of the buttons, in the order of MenuButton: the three group
// headers, authors, exit, emergency help.
constexpr std::array<HitBox, MenuButtonCount> ButtonBoxes = { {
    { 80, 295, 190, 230 },
    { 322, 537, 235, 275 },
    { 565, 780, 285, 322 },
    { 496, 610, 536, 564 },
    { 662, 776, 540, 564 },
    { 561, 754, 456, 488 },
} };

constexpr const HitBox& button_box(MenuButton button)
{
    return ButtonBoxes[static_cast<std::size_t>(button)];
}

// The hover test order: headers, exit, authors, emergency help.
constexpr std::array<MenuButton, MenuButtonCount> HoverOrder
    = { MenuButton::TechniquesHeader, MenuButton::HistoryHeader, MenuButton::FundamentalsHeader,
          MenuButton::Exit, MenuButton::Authors, MenuButton::Help };

// A group's chapters and the hit boxes of its items; where its header, list
// and items are drawn is the screen layout's.
struct Group {
    int first_scene; // chapter of item 0
    int hit_left, hit_right, hit_top; // item i: top + 42 i .. top + 25 + 42 i
};

constexpr std::array<Group, 3> Groups = { {
    { 2, 90, 282, 242 },
    { 9, 335, 525, 290 },
    { 13, 580, 770, 335 },
} };

constexpr HitBox item_box(const Group& group, int i)
{
    return { group.hit_left, group.hit_right, group.hit_top + 42 * i, group.hit_top + 25 + 42 * i };
}

}

void TForm1::Scene0Recalc(FrameInput Kind)
{
    HitFound = false;
    MenuButtonHit.reset();
    StatusHint hint;
    std::optional<HeldMenuItem> held;
    if (Kind == FrameInput::Click) {
        menu_buttons_clicked(hint);
        held = menu_items_clicked(hint);
    } else {
        menu_buttons_hovered(hint);
        held = menu_items_hovered(hint);
    }
    menu_looks_fade(held);
    if (Kind == FrameInput::Click && MenuButtonHit)
        MenuButtonStates[*MenuButtonHit] = Look::Pressed;
    RecalcStatus(hint.type, hint.index);
}

void TForm1::menu_buttons_clicked(StatusHint& hint)
{
    int const x = MouseX;
    int const y = MouseY;
    auto press = [&](MenuButton button) {
        NeedsRedraw = true;
        MenuButtonHit = button;
        hint = { Hint::Button, hint_number(button) };
        MenuButtonStates[button] = Look::Pressed;
        HitFound = true;
    };
    for (int g = 0; g < 3; ++g) {
        if (!button_box(group_header(g)).holds(x, y))
            continue;
        press(group_header(g));
        GroupOpen[g] = !GroupOpen[g];
        for (int i = 0; i < content::menu_group(g).item_count; ++i)
            MenuItemStates[content::menu_group(g).first_entry + i] = Look::Idle;
    }
    // The exit button is left as it is: not pressed, no hint.
    if (button_box(MenuButton::Exit).holds(x, y)) {
        NextScene = SceneExit;
        ReturnScene = CurScene;
        NeedsRedraw = true;
        HitFound = true;
    }
    if (button_box(MenuButton::Authors).holds(x, y)) {
        press(MenuButton::Authors);
        NextScene = 1;
    }
    if (button_box(MenuButton::Help).holds(x, y)) {
        press(MenuButton::Help);
        NextScene = 15;
    }
}

std::optional<TForm1::HeldMenuItem> TForm1::menu_items_clicked(StatusHint& hint)
{
    std::optional<HeldMenuItem> held;
    HitItem.reset();
    for (int g = 0; g < 3; ++g) {
        if (!GroupOpen[g] || MenuButtonHit)
            continue;
        const Group& group = Groups[g];
        int const first_entry = content::menu_group(g).first_entry;
        for (int i = 0; i < content::menu_group(g).item_count; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            NeedsRedraw = true;
            HitItem = i;
            MenuItemStates[first_entry + i] = Look::Pressed;
            held = HeldMenuItem { first_entry + i, false };
            hint = { Hint::ListItem, first_entry + i };
            NextScene = group.first_scene + i;
            HitFound = true;
        }
    }
    return held;
}

void TForm1::menu_buttons_hovered(StatusHint& hint)
{
    for (MenuButton button : HoverOrder) {
        if (!button_box(button).holds(MouseX, MouseY))
            continue;
        if (MenuButtonStates[button] == Look::Idle)
            NeedsRedraw = true;
        MenuButtonHit = button;
        hint = { Hint::Button, hint_number(button) };
        MenuButtonStates[button] = Look::Lit;
        HitFound = true;
    }
}

std::optional<TForm1::HeldMenuItem> TForm1::menu_items_hovered(StatusHint& hint)
{
    std::optional<HeldMenuItem> held;
    HitItem.reset();
    for (int g = 0; g < 3; ++g) {
        if (!GroupOpen[g])
            continue;
        const Group& group = Groups[g];
        int const first_entry = content::menu_group(g).first_entry;
        for (int i = 0; i < content::menu_group(g).item_count; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            Look& look = MenuItemStates[first_entry + i];
            HitItem = i;
            held = HeldMenuItem { first_entry + i, look == Look::Lit };
            hint = { Hint::ListItem, first_entry + i };
            look = Look::Lit;
            HitFound = true;
        }
    }
    return held;
}

void TForm1::menu_looks_fade(std::optional<HeldMenuItem> held)
{
    for (int g = 0; g < 3; ++g) {
        if (GroupOpen[g] && GroupSlide[g] < 9) {
            GroupSlide[g] += 1;
            NeedsRedraw = true;
        } else if (!GroupOpen[g] && GroupSlide[g] > 0) {
            GroupSlide[g] -= 1;
            NeedsRedraw = true;
        }
    }
    // An item that stays lit under the cursor keeps its look without a redraw,
    // and so does an item that fades into the lit look meanwhile.
    bool const steady_hover = held && held->steady;
    if (held && !steady_hover)
        NeedsRedraw = true;
    for (int i = 0; i < content::MenuItemCount; ++i) {
        Look& look = MenuItemStates[i];
        if ((held && held->entry == i) || look == Look::Idle)
            continue;
        look = content::faded(look);
        if (!(steady_hover && look == Look::Lit))
            NeedsRedraw = true;
    }
    for (MenuButton button : MenuButtonStates.buttons()) {
        if (button != MenuButtonHit && MenuButtonStates[button] != Look::Idle) {
            MenuButtonStates[button] = content::faded(MenuButtonStates[button]);
            NeedsRedraw = true;
        }
    }
}

void TForm1::Scene0Build()
{
    bool const cursor_stays = !NeedsRedraw
        && CursorStaysDrawn(content::MenuStatusBand.united(layers_quiet_band()));
    if (!NeedsRedraw && !cursor_stays)
        EraseCursor();
    if (NeedsRedraw)
        blit_same_place(Slot::MenuBackground, content::ScreenRect);
    else
        RestoreStatusStrip(Slot::MenuBackground, content::MenuStatusBand);

    if (NeedsRedraw) {
        // While the button is held every control drawn looks pressed.
        auto shown = [&](Look look) { return LeftDown ? Look::Pressed : look; };
        for (int g = 0; g < 3; ++g) {
            Look const look = MenuButtonStates[group_header(g)];
            if (look != Look::Idle)
                blit_cell(content::menu_group(g).header, content::menu_group(g).header_place,
                    content::look_number(shown(look)));
        }
        if (Look const look = MenuButtonStates[MenuButton::Help]; look != Look::Idle)
            blit_cell(Slot::HelpButton, content::HelpButtonPlace, content::look_number(shown(look)));
        // The authors and exit buttons share a place: the exit button covers the authors.
        if (Look const look = MenuButtonStates[MenuButton::Authors]; look != Look::Idle)
            blit_cell(Slot::AuthorsExitButtons, content::AuthorsExitPlace,
                content::leave_cell(content::LeaveButton::Authors, shown(look)));
        if (Look const look = MenuButtonStates[MenuButton::Exit]; look != Look::Idle)
            blit_cell(Slot::AuthorsExitButtons, content::AuthorsExitPlace,
                content::leave_cell(content::LeaveButton::Exit, shown(look)));
        for (int g = 0; g < 3; ++g) {
            // The background shows the lists unfolded: a folded one shows its last cell.
            if (GroupSlide[g] < 9)
                blit_cell(content::menu_group(g).list, content::menu_group(g).list_place, 9 - GroupSlide[g]);
        }
        for (int g = 0; g < 3; ++g) {
            const content::MenuGroupPlaces& group = content::menu_group(g);
            if (GroupSlide[g] != 9)
                continue;
            for (int i = 0; i < group.item_count; ++i) {
                Look const look = MenuItemStates[group.first_entry + i];
                if (look != Look::Idle)
                    blit_cell(content::slot_after(group.first_item, i), content::menu_item_place(group, i),
                        content::look_number(shown(look)));
            }
        }
    }
    draw_layers(NeedsRedraw);
    DrawStatusLine(330);
    if (!cursor_stays)
        DrawCursor();
}
