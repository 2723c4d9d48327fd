// The chapter scene's drawing step: a full frame, a view frame while a
// picture or video is shown, and a quiet frame for the status line and cursor.

#include "app/form1.h"

#include "content/image_slots.h"
#include "platform/raster.h"
#include "reader/reader_layout.h"

using content::Slot;
using content::slot_index;

namespace {

// The chapter's background around the page area.
constexpr platform::Rect AroundPage[]
    = { { 0, 0, 800, 133 }, { 0, 542, 800, 600 }, { 0, 133, 217, 542 }, { 773, 133, 800, 542 } };
constexpr platform::Rect IndexPanelArea { 5, 124, 181, 465 };
// The print, index and atlas buttons: one 122×41 place, their cells one under another.
constexpr platform::Rect ToolButtonsArea { 50, 549, 172, 590 };
constexpr platform::Rect ToolCell { 0, 0, 122, 41 };
constexpr int ButtonPrintState = 4;
// Where the cursor is drawn while a picture or a clip is shown.
constexpr platform::Rect CursorOverViews { 218, 134, 743, 512 };
constexpr platform::Rect StatusBand { 235, 565, 645, 590 };
// The rows where the index overlay's caret blinks (its x follows the search text).
constexpr platform::Rect CaretBand { 0, 135, 800, 148 };
constexpr int ListTop = 121;
constexpr int ListBottom = 472;

}

// The buttons drawn in every full frame: place, picture and the button
// whose look picks the cell (cells side by side when `across`).
const TForm1::ButtonCells TForm1::TopButtons[] = {
    { Slot::ToMainButton, { 250, 2, 400, 52 }, 0, false },
    { Slot::ExitButton, { 400, 2, 550, 52 }, 1, false },
};
const TForm1::ButtonCells TForm1::ListArrowCells { Slot::ListArrows, { 12, 479, 54, 553 }, 2, true };
const TForm1::ButtonCells TForm1::PageArrowCells { Slot::PageArrows, { 679, 558, 750, 599 }, 7, false };

void TForm1::CopyPageToScreen()
{
    platform::copy_rect(Image1, PageArea, PageBitmap, PageRect);
}

void TForm1::Scene1Build()
{
    if (!(NeedsRedraw || ViewMode == View::Picture || ViewMode == View::Video)) {
        chapter_quiet_frame();
        return;
    }
    if (CursorLockedPrev) {
        DrawStrip();
    } else {
        chapter_frame_around_page();
        chapter_tool_buttons();
        if (IndexMode)
            DrawIndexOverlay();
        else
            chapter_topic_rows();
        chapter_buttons();
        DrawStatusLine(380);
        if (ViewMode == View::Picture || ViewMode == View::Video)
            dim_screen();
    }

    // The common tail.
    if (!CursorLocked)
        FillInfo();
    if (ViewMode != View::Video || ModeTicks < 4)
        CopyPageToScreen();
    if (Find.open)
        FindBuild();
    if (CursorLocked && !CursorOverViews.holds_strictly(MouseX, MouseY)) {
        CursorDrawnX = MouseX;
        CursorDrawnY = MouseY;
        return;
    }
    DrawCursor();
}

void TForm1::chapter_quiet_frame()
{
    platform::Rect repainted = IndexMode ? StatusBand.united(CaretBand) : StatusBand;
    if (Find.open)
        repainted = repainted.united(FindCaretBand());
    bool const cursor_stays = CursorStaysDrawn(repainted);
    if (!cursor_stays)
        EraseCursor();
    RestoreStatusStrip(slot_index(Slot::ChapterBackground), StatusBand);
    if (IndexMode)
        DrawIndexCaret();
    if (Find.open)
        FindCaret();
    DrawStatusLine(380);
    if (!cursor_stays)
        DrawCursor();
}

void TForm1::chapter_frame_around_page()
{
    for (platform::Rect const& piece : AroundPage)
        blit_same_place(Slot::ChapterBackground, piece);
    if (IndexMode) {
        const platform::Bitmap& panel = Images[slot_index(Slot::IndexPanel)];
        Blit(slot_index(Slot::IndexPanel), IndexPanelArea.left, IndexPanelArea.top, IndexPanelArea.right,
            IndexPanelArea.bottom, 0, 0, panel.width(), panel.height());
    }
}

void TForm1::chapter_tool_buttons()
{
    // Print, index and atlas share one strip of cells: three looks of each.
    for (int i = 0; i < 3; ++i) {
        int const look = ChapterButtonStates[ButtonPrintState + i];
        if (look <= 0)
            continue;
        int const top = ToolCell.height() * (look + 2 * i);
        Blit(slot_index(Slot::ToolButtons), ToolButtonsArea.left, ToolButtonsArea.top, ToolButtonsArea.right,
            ToolButtonsArea.bottom, 0, top, ToolCell.width(), top + ToolCell.height());
    }
}

void TForm1::chapter_topic_rows()
{
    const platform::GlyphFont& font = *CaptionBitmap.canvas().font;
    int const slot = slot_index(Slot::TopicRows);
    for (int i = 0; i <= TopicCount && i < static_cast<int>(TopicStates.size()); ++i) {
        int const R = 123 + 50 * i - TopicScroll;
        int const S = R + 45;
        int const s = TopicStates[i];
        bool const top_in = ListTop < R && R < ListBottom;
        bool const bottom_in = ListTop < S && S < ListBottom;
        bool caption = false;
        if (top_in && bottom_in) {
            Blit(slot, 5, R, 180, S, 0, 45 * s, 175, 45 * s + 45);
            caption = true;
        } else if (top_in) {
            Blit(slot, 5, R, 180, 471, 0, 45 * s, 175, 45 * s + 471 - R);
            caption = R + 14 + font.height() < ListBottom;
        } else if (bottom_in) {
            Blit(slot, 5, 123, 180, S, 0, 45 * s + 123 - R, 175, 45 * s + 45);
            caption = R + 14 > 123;
        }
        if (caption) {
            if (s == RowSelected)
                Text3D(Image1, 28, R + 16, TopicTitles[i], 0xFFFFFF, 780);
            else
                Text3D(Image1, 30, R + 14, TopicTitles[i], 0xFFFFFF, 780);
        }
    }
}

void TForm1::chapter_buttons()
{
    for (const ButtonCells& button : TopButtons) {
        int const look = ChapterButtonStates[button.state];
        blit_cell(button, look);
    }
    // Each pair of arrows shares one picture: cell 3·a + b shows both looks.
    int const list_cell = 3 * ChapterButtonStates[2] + ChapterButtonStates[3];
    if (list_cell > 0)
        blit_cell(ListArrowCells, list_cell);
    int const page_cell = 3 * ChapterButtonStates[8] + ChapterButtonStates[7];
    if (page_cell > 0)
        blit_cell(PageArrowCells, page_cell);
    if (TopicSlide >= 0) {
        // The cover panel, sliding off the list to the left.
        int const w = TopicSlide;
        Image1.canvas().copy_mode = platform::CopyMode::Copy;
        Blit(slot_index(Slot::ListCover), 0, 121, w, 472, 188 - w, 0, 188, 351);
    }
}

void TForm1::blit_cell(const ButtonCells& button, int cell)
{
    platform::Rect const at = button.place;
    int const left = button.across ? at.width() * cell : 0;
    int const top = button.across ? 0 : at.height() * cell;
    Blit(slot_index(button.slot), at.left, at.top, at.right, at.bottom, left, top, left + at.width(),
        top + at.height());
}

void TForm1::blit_same_place(Slot slot, platform::Rect area)
{
    Blit(slot_index(slot), area.left, area.top, area.right, area.bottom, area.left, area.top, area.right,
        area.bottom);
}

void TForm1::dim_screen()
{
    // Only pixels with odd x and odd y keep their colour.
    for (int y = 0; y <= 600; y += 2)
        platform::draw_line(Image1, { 0, y }, { 800, y }, platform::black_pixel);
    for (int x = 0; x <= 800; x += 2)
        platform::draw_line(Image1, { x, 0 }, { x, 600 }, platform::black_pixel);
}
