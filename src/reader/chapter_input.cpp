// The chapter scene's input step: buttons, the sub-topic list, page turning,
// page links and the control strip of the picture and video views.

#include "app/form1.h"
#include "content/page_files.h"

#include "platform/log.h"
#include "reader/topic_list.h"

#include <algorithm>
#include <string>

namespace {

enum ChapterButton {
    ButtonMainMenu = 0,
    ButtonExit = 1,
    ButtonListUp = 2,
    ButtonListDown = 3,
    ButtonPrint = 4,
    ButtonIndex = 5,
    ButtonAtlas = 6,
    ButtonPreviousPage = 7,
    ButtonNextPage = 8,
};

bool inside(int x, int y, int left, int right, int top, int bottom)
{
    return x > left && x < right && y > top && y < bottom;
}

// Hit regions of the nine buttons, two of each pair are triangles.
bool button_hit(int id, int x, int y)
{
    switch (id) {
    case ButtonMainMenu:
        return inside(x, y, 265, 375, 10, 35);
    case ButtonExit:
        return inside(x, y, 435, 545, 10, 35);
    case ButtonListUp:
        return y < 512 && 512 - y < 2 * (x - 17) && 512 - y < 2 * (50 - x);
    case ButtonListDown:
        return y > 520 && y - 520 < 2 * (x - 17) && y - 520 < 2 * (50 - x);
    case ButtonPrint:
        return inside(x, y, 58, 91, 553, 583);
    case ButtonIndex:
        return inside(x, y, 97, 130, 553, 583);
    case ButtonAtlas:
        return inside(x, y, 138, 171, 553, 583);
    case ButtonPreviousPage:
        return x < 712 && 712 - x < 2 * (y - 560) && 712 - x < 2 * (595 - y);
    case ButtonNextPage:
        return x > 720 && x - 720 < 2 * (y - 560) && x - 720 < 2 * (595 - y);
    }
    return false;
}

}

void TForm1::Scene1Recalc(FrameInput Kind)
{
    // The first page, in the first frames after entry without a pending link.
    if (TopicSlide > 170) {
        NeedsRedraw = true;
        CurTopic = 0;
        load_topic(0);
    }

    StatusHint hint;
    HitFound = false;
    HitButton = NoneHit;
    StripHoverPrev = StripHover;
    StripHover = NoneHit;
    if (Kind == FrameInput::Click) {
        chapter_buttons_clicked(hint);
        chapter_rows_clicked(hint);
    } else {
        chapter_buttons_hovered(hint);
        chapter_rows_hovered(hint);
    }
    chapter_links_hovered();
    FindRecalc(Kind);
    if (Kind == FrameInput::Click)
        StripClick();
    else
        StripHoverStep();

    chapter_looks_fade();
    if (Kind == FrameInput::Click)
        chapter_click_taken();
    RecalcStatus(hint.type, hint.index);
    HLHandler();
}

bool TForm1::topic_row_holds(int row, int x, int y) const
{
    int const r = 123 + 50 * row - TopicScroll;
    return x > 28 && x < 175 && y > std::max(r + 9, 123) && y < std::min(r + 34, 472);
}

void TForm1::load_topic(int topic)
{
    if (auto path = DataFile(TextDir, content::page_file_name(CurScene, topic)))
        LoadPage(*path, 0);
}

void TForm1::chapter_buttons_clicked(StatusHint& hint)
{
    chapter_scene_buttons_clicked(hint);
    chapter_list_arrows_clicked(hint);
    if (IndexMode && IndexClick())
        NeedsRedraw = true;
    chapter_tool_buttons_clicked(hint);
    chapter_page_arrows_clicked(hint);
}

void TForm1::press_chapter_button(int id, StatusHint& hint)
{
    HitButton = id;
    hint = { Hint::Button, id };
    ChapterButtonStates[id] = 2;
    HitFound = true;
    NeedsRedraw = true;
}

// The main menu and the exit screen.
void TForm1::chapter_scene_buttons_clicked(StatusHint& hint)
{
    if (button_hit(ButtonMainMenu, MouseX, MouseY)) {
        press_chapter_button(ButtonMainMenu, hint);
        NextScene = SceneMainMenu;
    }
    if (button_hit(ButtonExit, MouseX, MouseY)) {
        NextScene = SceneExit;
        ReturnScene = CurScene;
        NeedsRedraw = true;
        HitFound = true;
    }
}

// The arrows beside the sub-topic list, which move the index selection while the index is shown.
void TForm1::chapter_list_arrows_clicked(StatusHint& hint)
{
    if (button_hit(ButtonListUp, MouseX, MouseY)) {
        if (IndexMode)
            IndexKeyUp();
        else if (TopicCount > 7)
            TopicScroll = std::max(TopicScroll - TopicScrollStep, 0);
        press_chapter_button(ButtonListUp, hint);
    }
    if (button_hit(ButtonListDown, MouseX, MouseY)) {
        if (IndexMode)
            IndexKeyDown();
        else if (TopicCount > 7)
            TopicScroll = std::min(TopicScroll + TopicScrollStep, topic_scroll_limit(TopicCount));
        press_chapter_button(ButtonListDown, hint);
    }
}

// Printing, the index and the atlas.
void TForm1::chapter_tool_buttons_clicked(StatusHint& hint)
{
    if (button_hit(ButtonPrint, MouseX, MouseY)) {
        press_chapter_button(ButtonPrint, hint);
        // A held press repeats the click every frame, and a double click
        // brings its click before its press: one press prints one page,
        // and only the release of the button allows the next job.
        if (!m_print_press_used) {
            m_print_press_used = true;
            Print();
        }
    }
    if (button_hit(ButtonIndex, MouseX, MouseY)) {
        press_chapter_button(ButtonIndex, hint);
        Find.open = false;
        IndexMode = true;
        SearchText.clear();
        IndexTop = 0;
        IndexSel = 0;
    }
    if (button_hit(ButtonAtlas, MouseX, MouseY)) {
        NextScene = SceneAtlas;
        ReturnScene = CurScene;
        press_chapter_button(ButtonAtlas, hint);
    }
}

void TForm1::chapter_page_arrows_clicked(StatusHint& hint)
{
    if (button_hit(ButtonPreviousPage, MouseX, MouseY)) {
        if (CurPage > 0) {
            CurPage -= 1;
            ResetPage();
        }
        press_chapter_button(ButtonPreviousPage, hint);
    }
    if (button_hit(ButtonNextPage, MouseX, MouseY)) {
        if (CurPage < LastPage) {
            CurPage += 1;
            ResetPage();
        }
        press_chapter_button(ButtonNextPage, hint);
    }
}

void TForm1::chapter_rows_clicked(StatusHint& hint)
{
    HitItem = NoneHit;
    if (IndexMode)
        return;
    for (int i = 0; i <= TopicCount; ++i) {
        if (!topic_row_holds(i, MouseX, MouseY))
            continue;
        if (i != CurTopic)
            NeedsRedraw = true;
        // A sub-topic chosen while the search is shown is the page to read.
        if (Find.open)
            FindClose();
        CurTopic = i;
        load_topic(i);
        HitItem = i;
        hint = { Hint::ListItem, i };
        TopicStates[i] = RowSelected;
        HitFound = true;
    }
}

void TForm1::chapter_buttons_hovered(StatusHint& hint)
{
    for (int id = ButtonMainMenu; id <= ButtonNextPage; ++id) {
        if (!button_hit(id, MouseX, MouseY))
            continue;
        HitButton = id;
        if (ChapterButtonStates[id] == 0)
            NeedsRedraw = true;
        ChapterButtonStates[id] = 1;
        hint = { Hint::Button, id };
        HitFound = true;
        // The page arrows look pressed while a press is held on them.
        if (id >= ButtonPreviousPage && LeftDown)
            ChapterButtonStates[id] = 2;
    }
}

void TForm1::chapter_rows_hovered(StatusHint& hint)
{
    HitItem = NoneHit;
    if (IndexMode)
        return;
    for (int i = 0; i <= TopicCount; ++i) {
        if (!topic_row_holds(i, MouseX, MouseY))
            continue;
        HitItem = i;
        if (TopicStates[i] != RowLit && TopicStates[i] != RowSelected)
            NeedsRedraw = true;
        TopicStates[i] = RowLit;
        hint = { Hint::ListItem, i };
        HitFound = true;
    }
}

void TForm1::chapter_links_hovered()
{
    // The page links, while the page text is shown and no search covers it.
    if (ViewMode != View::Page || Find.open)
        return;
    int const x = MouseX;
    int const y = MouseY;
    HoverLink = NoneHit;
    for (int l = 0; l < LinkCount; ++l) {
        const HyperLink& link = Links[l];
        if (link.Left + 217 < x && x < link.Right + 217 && link.Top + 133 < y && y < link.Bottom + 133) {
            NeedsRedraw = true;
            CursorColumn += 2;
            HoverLink = l;
            HitFound = true;
        }
    }
}

void TForm1::chapter_looks_fade()
{
    // The cover panel slides off the list.
    if (TopicSlide >= 0) {
        NeedsRedraw = true;
        TopicSlide -= 10;
    }
    // Rows left by the cursor fade every fourth frame. The current sub-topic
    // keeps its selected look (set again below), so fading it would only ask
    // for a frame that changes nothing.
    if (SceneTicks % 4 == 0) {
        for (int i = 0; i <= TopicCount && i < static_cast<int>(TopicStates.size()); ++i) {
            if (i == CurTopic && TopicStates[i] == RowSelected)
                continue;
            if (i != HitItem && TopicStates[i] > 0) {
                TopicStates[i] -= 1;
                NeedsRedraw = true;
            }
        }
    }
    // The current sub-topic always shows its selected look.
    if (CurTopic >= 0 && CurTopic < static_cast<int>(TopicStates.size()))
        TopicStates[CurTopic] = RowSelected;
    // Buttons fade one step a frame.
    for (int id = 0; id < 9; ++id) {
        if (id != HitButton && ChapterButtonStates[id] > 0) {
            ChapterButtonStates[id] -= 1;
            NeedsRedraw = true;
        }
    }
}

void TForm1::chapter_click_taken()
{
    if (HitButton < NoneHit)
        ChapterButtonStates[HitButton] = 2;
    if (HoverLink < LinkCount && ViewMode == View::Page) {
        NeedsRedraw = true;
        LinkAction = Links[HoverLink].Kind;
        LinkTarget = Links[HoverLink].Target;
    }
    MediaChanged = true;
}
