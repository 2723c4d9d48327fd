// The chapter scene's input step: buttons, the sub-topic list, page turning,
// page links and the control strip of the picture and video views.

#include "app/form1.h"
#include "content/page_files.h"

#include "platform/log.h"
#include "reader/topic_list.h"

#include <algorithm>
#include <string>

namespace {

using content::Look;

bool inside(int x, int y, int left, int right, int top, int bottom)
{
    return x > left && x < right && y > top && y < bottom;
}

// Hit regions of the nine buttons, two of each pair are triangles.
bool button_hit(ChapterButton button, int x, int y)
{
    switch (button) {
    case ChapterButton::MainMenu:
        return inside(x, y, 265, 375, 10, 35);
    case ChapterButton::Exit:
        return inside(x, y, 435, 545, 10, 35);
    case ChapterButton::ListUp:
        return y < 512 && 512 - y < 2 * (x - 17) && 512 - y < 2 * (50 - x);
    case ChapterButton::ListDown:
        return y > 520 && y - 520 < 2 * (x - 17) && y - 520 < 2 * (50 - x);
    case ChapterButton::Print:
        return inside(x, y, 58, 91, 553, 583);
    case ChapterButton::Index:
        return inside(x, y, 97, 130, 553, 583);
    case ChapterButton::Atlas:
        return inside(x, y, 138, 171, 553, 583);
    case ChapterButton::PreviousPage:
        return x < 712 && 712 - x < 2 * (y - 560) && 712 - x < 2 * (595 - y);
    case ChapterButton::NextPage:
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
    ChapterButtonHit.reset();
    StripHoverPrev = StripHover;
    StripHover.reset();
    if (Kind == FrameInput::Click) {
        chapter_buttons_clicked(hint);
        chapter_rows_clicked(hint);
    } else {
        chapter_buttons_hovered(hint);
        chapter_rows_hovered(hint);
    }
    chapter_links_hovered();
    if (Kind == FrameInput::Click)
        StripClick();
    else
        StripHoverStep();

    chapter_looks_fade();
    if (Kind == FrameInput::Click)
        chapter_click_taken();
    RecalcStatus(hint.type, hint.index);
    HLHandler();
    follow_reading_place();
}

bool TForm1::topic_row_holds(int row, int x, int y) const
{
    int const r = content::TopicRowsTop + content::TopicRowPitch * row - TopicScroll;
    return x > 28 && x < 175 && y > std::max(r + 9, content::TopicRowsTop)
        && y < std::min(r + 34, content::TopicListBand.bottom);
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

void TForm1::press_chapter_button(ChapterButton button, StatusHint& hint)
{
    ChapterButtonHit = button;
    hint = { Hint::Button, hint_number(button) };
    ChapterButtonStates[button] = Look::Pressed;
    HitFound = true;
    NeedsRedraw = true;
}

// The main menu and the exit screen.
void TForm1::chapter_scene_buttons_clicked(StatusHint& hint)
{
    if (button_hit(ChapterButton::MainMenu, MouseX, MouseY)) {
        press_chapter_button(ChapterButton::MainMenu, hint);
        NextScene = SceneMainMenu;
    }
    if (button_hit(ChapterButton::Exit, MouseX, MouseY)) {
        NextScene = SceneExit;
        ReturnScene = CurScene;
        NeedsRedraw = true;
        HitFound = true;
    }
}

// The arrows beside the sub-topic list, which move the index selection while the index is shown.
void TForm1::chapter_list_arrows_clicked(StatusHint& hint)
{
    if (button_hit(ChapterButton::ListUp, MouseX, MouseY)) {
        if (IndexMode)
            IndexKeyUp();
        else if (TopicCount > 7)
            TopicScroll = std::max(TopicScroll - TopicScrollStep, 0);
        press_chapter_button(ChapterButton::ListUp, hint);
    }
    if (button_hit(ChapterButton::ListDown, MouseX, MouseY)) {
        if (IndexMode)
            IndexKeyDown();
        else if (TopicCount > 7)
            TopicScroll = std::min(TopicScroll + TopicScrollStep, topic_scroll_limit(TopicCount));
        press_chapter_button(ChapterButton::ListDown, hint);
    }
}

// Printing, the index and the atlas.
void TForm1::chapter_tool_buttons_clicked(StatusHint& hint)
{
    if (button_hit(ChapterButton::Print, MouseX, MouseY)) {
        press_chapter_button(ChapterButton::Print, hint);
        // A held press repeats the click every frame, and a double click
        // brings its click before its press: one press prints one page,
        // and only the release of the button allows the next job.
        if (!m_print_press_used) {
            m_print_press_used = true;
            Print();
        }
    }
    if (button_hit(ChapterButton::Index, MouseX, MouseY)) {
        press_chapter_button(ChapterButton::Index, hint);
        IndexMode = true;
        SearchText.clear();
        IndexTop = 0;
        IndexSel = 0;
    }
    if (button_hit(ChapterButton::Atlas, MouseX, MouseY)) {
        NextScene = SceneAtlas;
        ReturnScene = CurScene;
        press_chapter_button(ChapterButton::Atlas, hint);
    }
}

void TForm1::chapter_page_arrows_clicked(StatusHint& hint)
{
    if (button_hit(ChapterButton::PreviousPage, MouseX, MouseY)) {
        if (CurPage > 0) {
            CurPage -= 1;
            ResetPage();
        }
        press_chapter_button(ChapterButton::PreviousPage, hint);
    }
    if (button_hit(ChapterButton::NextPage, MouseX, MouseY)) {
        if (CurPage < LastPage) {
            CurPage += 1;
            ResetPage();
        }
        press_chapter_button(ChapterButton::NextPage, hint);
    }
}

void TForm1::chapter_rows_clicked(StatusHint& hint)
{
    HitItem.reset();
    if (IndexMode)
        return;
    for (int i = 0; i <= TopicCount; ++i) {
        if (!topic_row_holds(i, MouseX, MouseY))
            continue;
        if (i != CurTopic)
            NeedsRedraw = true;
        CurTopic = i;
        load_topic(i);
        HitItem = i;
        hint = { Hint::ListItem, i };
        TopicStates[i] = content::RowSelected;
        HitFound = true;
    }
}

void TForm1::chapter_buttons_hovered(StatusHint& hint)
{
    for (ChapterButton button : ChapterButtonStates.buttons()) {
        if (!button_hit(button, MouseX, MouseY))
            continue;
        ChapterButtonHit = button;
        Look& look = ChapterButtonStates[button];
        if (look == Look::Idle)
            NeedsRedraw = true;
        look = Look::Lit;
        hint = { Hint::Button, hint_number(button) };
        HitFound = true;
        // The page arrows look pressed while a press is held on them.
        bool const page_arrow = button == ChapterButton::PreviousPage || button == ChapterButton::NextPage;
        if (page_arrow && LeftDown)
            look = Look::Pressed;
    }
}

void TForm1::chapter_rows_hovered(StatusHint& hint)
{
    HitItem.reset();
    if (IndexMode)
        return;
    for (int i = 0; i <= TopicCount; ++i) {
        if (!topic_row_holds(i, MouseX, MouseY))
            continue;
        HitItem = i;
        if (TopicStates[i] != content::RowLit && TopicStates[i] != content::RowSelected)
            NeedsRedraw = true;
        TopicStates[i] = content::RowLit;
        hint = { Hint::ListItem, i };
        HitFound = true;
    }
}

void TForm1::chapter_links_hovered()
{
    // The page links, while the page text is shown.
    if (ViewMode != View::Page)
        return;
    int const x = MouseX;
    int const y = MouseY;
    HoverLink.reset();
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
            if (i == CurTopic && TopicStates[i] == content::RowSelected)
                continue;
            if (i != HitItem && TopicStates[i] > content::RowIdle) {
                TopicStates[i] -= 1;
                NeedsRedraw = true;
            }
        }
    }
    // The current sub-topic always shows its selected look.
    if (CurTopic >= 0 && CurTopic < static_cast<int>(TopicStates.size()))
        TopicStates[CurTopic] = content::RowSelected;
    // Buttons fade one step a frame.
    for (ChapterButton button : ChapterButtonStates.buttons()) {
        if (button != ChapterButtonHit && ChapterButtonStates[button] != Look::Idle) {
            ChapterButtonStates[button] = content::faded(ChapterButtonStates[button]);
            NeedsRedraw = true;
        }
    }
}

void TForm1::chapter_click_taken()
{
    if (ChapterButtonHit)
        ChapterButtonStates[*ChapterButtonHit] = Look::Pressed;
    if (HoverLink && *HoverLink < LinkCount && ViewMode == View::Page) {
        NeedsRedraw = true;
        LinkAction = Links[*HoverLink].Kind;
        LinkTarget = Links[*HoverLink].Target;
    }
    MediaChanged = true;
}
