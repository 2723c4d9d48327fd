// The main menu: three group headers that unfold their chapter lists, the
// chapter items, and the authors, emergency-help and exit buttons.

#include "app/form1.h"

#include "content/screen_layout.h"
#include "platform/geometry.h"

#include <array>

namespace {

using content::Slot;

struct HitBox {
    int left, right, top, bottom;
    bool holds(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

// Buttons by id: 0..2 group headers, 3 authors, 4 exit, 5 emergency help.
constexpr std::array<HitBox, 6> ButtonBoxes = { {
    { 80, 295, 190, 230 },
    { 322, 537, 235, 275 },
    { 565, 780, 285, 322 },
    { 496, 610, 536, 564 },
    { 662, 776, 540, 564 },
    { 561, 754, 456, 488 },
} };
constexpr int ButtonAuthors = 3;
constexpr int ButtonExit = 4;
constexpr int ButtonHelp = 5;
// The hover test order: headers, exit, authors, emergency help.
constexpr std::array<int, 6> HoverOrder = { 0, 1, 2, 4, 3, 5 };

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
    HitButton = NoneHit;
    StatusHint hint;
    bool steady_hover = false;
    if (FindHolds(MouseX, MouseY)) {
        // The search lies over the menu: what is under it is out of reach.
        HitItem = NoneHit;
        FindRecalc(Kind);
    } else if (Kind == FrameInput::Click) {
        menu_buttons_clicked(hint);
        menu_items_clicked(hint);
    } else {
        menu_buttons_hovered(hint);
        steady_hover = menu_items_hovered(hint);
    }
    menu_looks_fade(steady_hover);
    if (Kind == FrameInput::Click && HitButton < NoneHit)
        MenuStates[13 + HitButton] = 2;
    RecalcStatus(hint.type, hint.index);
}

void TForm1::menu_buttons_clicked(StatusHint& hint)
{
    int const x = MouseX;
    int const y = MouseY;
    auto press = [&](int button) {
        NeedsRedraw = true;
        HitButton = button;
        hint = { Hint::Button, button };
        MenuStates[13 + button] = 2;
        HitFound = true;
    };
    for (int g = 0; g < 3; ++g) {
        if (!ButtonBoxes[g].holds(x, y))
            continue;
        press(g);
        GroupOpen[g] = !GroupOpen[g];
        for (int i = 0; i < content::menu_group(g).item_count; ++i)
            MenuStates[content::menu_group(g).first_entry + i] = 0;
    }
    if (ButtonBoxes[ButtonExit].holds(x, y)) {
        NextScene = SceneExit;
        ReturnScene = CurScene;
        NeedsRedraw = true;
        HitFound = true;
    }
    if (ButtonBoxes[ButtonAuthors].holds(x, y)) {
        press(ButtonAuthors);
        NextScene = 1;
    }
    if (ButtonBoxes[ButtonHelp].holds(x, y)) {
        press(ButtonHelp);
        NextScene = 15;
    }
}

void TForm1::menu_items_clicked(StatusHint& hint)
{
    HitItem = NoneHit;
    for (int g = 0; g < 3; ++g) {
        if (!GroupOpen[g] || HitButton != NoneHit)
            continue;
        const Group& group = Groups[g];
        int const first_entry = content::menu_group(g).first_entry;
        for (int i = 0; i < content::menu_group(g).item_count; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            NeedsRedraw = true;
            HitItem = i;
            MenuStates[first_entry + i] = 3;
            hint = { Hint::ListItem, first_entry + i };
            NextScene = group.first_scene + i;
            HitFound = true;
        }
    }
}

void TForm1::menu_buttons_hovered(StatusHint& hint)
{
    for (int k : HoverOrder) {
        if (!ButtonBoxes[k].holds(MouseX, MouseY))
            continue;
        if (MenuStates[13 + k] == 0)
            NeedsRedraw = true;
        HitButton = k;
        hint = { Hint::Button, k };
        MenuStates[13 + k] = 1;
        HitFound = true;
    }
}

bool TForm1::menu_items_hovered(StatusHint& hint)
{
    // An item that stays under the cursor keeps its look without a redraw.
    bool steady_hover = false;
    HitItem = NoneHit;
    for (int g = 0; g < 3; ++g) {
        if (!GroupOpen[g])
            continue;
        const Group& group = Groups[g];
        int const first_entry = content::menu_group(g).first_entry;
        for (int i = 0; i < content::menu_group(g).item_count; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            int& state = MenuStates[first_entry + i];
            HitItem = i;
            if (state == 1)
                steady_hover = true;
            hint = { Hint::ListItem, first_entry + i };
            state = 2;
            HitFound = true;
        }
    }
    return steady_hover;
}

void TForm1::menu_looks_fade(bool steady_hover)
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
    for (int i = 0; i < 13; ++i) {
        if (MenuStates[i] > 0) {
            MenuStates[i] -= 1;
            if (!(steady_hover && MenuStates[i] == 1))
                NeedsRedraw = true;
        }
    }
    for (int k = 0; k < 6; ++k) {
        if (k != HitButton && MenuStates[13 + k] > 0) {
            MenuStates[13 + k] -= 1;
            NeedsRedraw = true;
        }
    }
}

void TForm1::Scene0Build()
{
    bool const cursor_stays = !NeedsRedraw
        && CursorStaysDrawn(
            Find.open ? content::MenuStatusBand.united(FindCaretBand()) : content::MenuStatusBand);
    if (!NeedsRedraw && !cursor_stays)
        EraseCursor();
    if (NeedsRedraw)
        blit_same_place(Slot::MenuBackground, content::ScreenRect);
    else
        RestoreStatusStrip(Slot::MenuBackground, content::MenuStatusBand);

    if (NeedsRedraw) {
        auto frame_of = [&](int state) { return LeftDown ? 2 : state; };
        for (int g = 0; g < 3; ++g) {
            if (MenuStates[13 + g] > 0)
                blit_cell(content::menu_group(g).header, content::menu_group(g).header_place,
                    frame_of(MenuStates[13 + g]));
        }
        if (MenuStates[18] > 0)
            blit_cell(Slot::HelpButton, content::HelpButtonPlace, frame_of(MenuStates[18]));
        if (MenuStates[16] > 0 || MenuStates[17] > 0) {
            if (MenuStates[16] > 0)
                blit_cell(Slot::AuthorsExitButtons, content::AuthorsExitPlace,
                    content::leave_cell(
                        content::LeaveButton::Authors, content::look_of(frame_of(MenuStates[16]))));
            if (MenuStates[17] > 0)
                blit_cell(Slot::AuthorsExitButtons, content::AuthorsExitPlace,
                    content::leave_cell(
                        content::LeaveButton::Exit, content::look_of(frame_of(MenuStates[17]))));
        }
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
                int const state = MenuStates[group.first_entry + i];
                if (state > 0)
                    blit_cell(content::slot_after(group.first_item, i), content::menu_item_place(group, i),
                        frame_of(state));
            }
        }
    }
    if (NeedsRedraw && Find.open)
        FindBuild();
    else if (Find.open)
        FindCaret();
    DrawStatusLine(330);
    if (!cursor_stays)
        DrawCursor();
}
