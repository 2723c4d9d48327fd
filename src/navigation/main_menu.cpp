// The main menu: three group headers that unfold their chapter lists, the
// chapter items, and the authors, emergency-help and exit buttons.

#include "app/form1.h"

#include "platform/geometry.h"

#include <array>

namespace {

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

struct Group {
    int items;
    int first_state; // index of item 0 in MenuStates
    int first_scene; // chapter of item 0
    int hit_left, hit_right, hit_top; // item i: top + 42 i .. top + 25 + 42 i
    int slot_list, list_width, list_height, list_left, list_top;
    int slot_item, item_left, item_top, item_pitch;
};

constexpr std::array<Group, 3> Groups = { {
    { 7, 0, 2, 90, 282, 242, 25, 217, 298, 73, 236, 28, 75, 236, 42 },
    { 4, 7, 9, 335, 525, 290, 26, 219, 172, 316, 284, 35, 318, 285, 42 },
    { 2, 11, 13, 580, 770, 335, 27, 213, 88, 561, 329, 39, 562, 329, 43 },
} };

constexpr HitBox item_box(const Group& group, int i)
{
    return { group.hit_left, group.hit_right, group.hit_top + 42 * i, group.hit_top + 25 + 42 * i };
}

// Button pictures: slot, frame height, drawn at left, top, right, bottom.
struct ButtonPicture {
    int slot, frame_width, frame_height, left, top, right, bottom;
};
constexpr std::array<ButtonPicture, 3> HeaderPictures = { {
    { 20, 237, 60, 62, 176, 299, 236 },
    { 21, 237, 60, 303, 223, 540, 283 },
    { 22, 237, 57, 550, 272, 788, 329 },
} };
constexpr ButtonPicture HelpPicture { 23, 208, 48, 551, 450, 759, 498 };
constexpr ButtonPicture AuthorsExitPicture { 24, 295, 43, 485, 530, 780, 573 };

constexpr platform::Rect StatusStrip { 85, 552, 440, 575 };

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
        for (int i = 0; i < Groups[g].items; ++i)
            MenuStates[Groups[g].first_state + i] = 0;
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
        for (int i = 0; i < group.items; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            NeedsRedraw = true;
            HitItem = i;
            MenuStates[group.first_state + i] = 3;
            hint = { Hint::ListItem, group.first_state + i };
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
        for (int i = 0; i < group.items; ++i) {
            if (!item_box(group, i).holds(MouseX, MouseY))
                continue;
            int& state = MenuStates[group.first_state + i];
            HitItem = i;
            if (state == 1)
                steady_hover = true;
            hint = { Hint::ListItem, group.first_state + i };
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
    bool const cursor_stays
        = !NeedsRedraw && CursorStaysDrawn(Find.open ? StatusStrip.united(FindCaretBand()) : StatusStrip);
    if (!NeedsRedraw && !cursor_stays)
        EraseCursor();
    if (NeedsRedraw)
        Blit(1, 0, 0, 800, 600, 0, 0, 800, 600);
    else
        RestoreStatusStrip(1, StatusStrip);

    if (NeedsRedraw) {
        auto frame_of = [&](int state) { return LeftDown ? 2 : state; };
        auto draw_button = [&](const ButtonPicture& p, int frame) {
            Blit(p.slot, p.left, p.top, p.right, p.bottom, 0, frame * p.frame_height, p.frame_width,
                frame * p.frame_height + p.frame_height);
        };
        for (int g = 0; g < 3; ++g) {
            if (MenuStates[13 + g] > 0)
                draw_button(HeaderPictures[g], frame_of(MenuStates[13 + g]));
        }
        if (MenuStates[18] > 0)
            draw_button(HelpPicture, frame_of(MenuStates[18]));
        if (MenuStates[16] > 0 || MenuStates[17] > 0) {
            if (MenuStates[16] > 0)
                draw_button(AuthorsExitPicture, LeftDown ? 2 : MenuStates[16]);
            if (MenuStates[17] > 0)
                draw_button(AuthorsExitPicture, LeftDown ? 4 : MenuStates[17] + 2);
        }
        for (int g = 0; g < 3; ++g) {
            const Group& group = Groups[g];
            if (GroupSlide[g] < 9) {
                int const frame = 9 - GroupSlide[g];
                Blit(group.slot_list, group.list_left, group.list_top, group.list_left + group.list_width,
                    group.list_top + group.list_height, frame * group.list_width, 0,
                    frame * group.list_width + group.list_width, group.list_height);
            }
        }
        for (int g = 0; g < 3; ++g) {
            const Group& group = Groups[g];
            if (GroupSlide[g] != 9)
                continue;
            for (int i = 0; i < group.items; ++i) {
                int const state = MenuStates[group.first_state + i];
                if (state <= 0)
                    continue;
                int const frame = frame_of(state);
                int const top = group.item_top + group.item_pitch * i;
                Blit(group.slot_item + i, group.item_left, top, group.item_left + 211, top + 42, 0,
                    frame * 42, 211, frame * 42 + 42);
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
