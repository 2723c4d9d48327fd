// The chapter scene's drawing step: a full frame, a view frame while a
// picture or video is shown, and a quiet frame for the status line and cursor.

#include "app/form1.h"

#include "content/screen_layout.h"
#include "platform/gfx/raster.h"
#include "reader/reader_layout.h"

#include <array>

using content::Look;
using content::Slot;

namespace {

// The chapter's background around the page area.
constexpr std::array<platform::Rect, 4> AroundPage = platform::pieces_around(PageArea, content::ScreenRect);
// The print, index and atlas buttons, in the order of their cells.
constexpr std::array<ChapterButton, 3> ToolButtons { ChapterButton::Print, ChapterButton::Index,
    ChapterButton::Atlas };
// Where the cursor is drawn while a picture or a clip is shown.
constexpr platform::Rect CursorOverViews { 218, 134, 743, 512 };
using content::ChapterStatusBand;
// The rows where the index overlay's caret blinks (its x follows the search text).
constexpr platform::Rect CaretBand { 0, content::IndexSearchLineTop - 1, content::ScreenWidth,
    content::IndexSearchLineTop + 12 };
// The sub-topic rows show between these two lines.
constexpr int ListTop = content::ListCoverPlace.top;
constexpr int ListBottom = content::TopicListBand.bottom;

// The buttons drawn in every full frame: picture, place and the button
// whose look picks the cell.
struct ButtonCells {
    Slot slot;
    platform::Rect place;
    ChapterButton button;
};
constexpr ButtonCells TopButtons[] = {
    { Slot::ToMainButton, content::ToMainPlace, ChapterButton::MainMenu },
    { Slot::ExitButton, content::ChapterExitPlace, ChapterButton::Exit },
};

// The pairs of arrows, each in one picture whose cell the looks of both
// pick: the list arrows up, then down; the page arrows next, then previous.
struct ArrowPairCells {
    Slot slot;
    platform::Rect place;
    ChapterButton first;
    ChapterButton second;
};
constexpr ArrowPairCells ArrowPairs[] = {
    { Slot::ListArrows, content::ListArrowsPlace, ChapterButton::ListUp, ChapterButton::ListDown },
    { Slot::PageArrows, content::PageArrowsPlace, ChapterButton::NextPage, ChapterButton::PreviousPage },
};

}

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
    draw_layers(true);
    if (CursorLocked && !CursorOverViews.holds_strictly(MouseX, MouseY)) {
        CursorDrawnX = MouseX;
        CursorDrawnY = MouseY;
        return;
    }
    DrawCursor();
}

void TForm1::chapter_quiet_frame()
{
    platform::Rect repainted = IndexMode ? ChapterStatusBand.united(CaretBand) : ChapterStatusBand;
    repainted = repainted.united(layers_quiet_band());
    bool const cursor_stays = CursorStaysDrawn(repainted);
    if (!cursor_stays)
        EraseCursor();
    RestoreStatusStrip(Slot::ChapterBackground, ChapterStatusBand);
    if (IndexMode)
        DrawIndexCaret();
    draw_layers(false);
    DrawStatusLine(380);
    if (!cursor_stays)
        DrawCursor();
}

void TForm1::chapter_frame_around_page()
{
    for (platform::Rect const& piece : AroundPage)
        blit_same_place(Slot::ChapterBackground, piece);
    if (IndexMode) {
        const platform::Bitmap& panel = slot_image(Slot::IndexPanel);
        platform::Rect const place = content::IndexPanelPlace;
        Blit(Slot::IndexPanel, place.left, place.top, place.right, place.bottom, 0, 0, panel.width(),
            panel.height());
    }
}

void TForm1::chapter_tool_buttons()
{
    // Print, index and atlas share one strip of cells: three looks of each.
    for (int i = 0; i < 3; ++i) {
        Look const look = ChapterButtonStates[ToolButtons[i]];
        if (look == Look::Idle)
            continue;
        blit_cell(Slot::ToolButtons, content::ToolButtonsPlace, content::tool_cell(i, look));
    }
}

void TForm1::chapter_topic_rows()
{
    const platform::GlyphFont& font = *CaptionBitmap.canvas().font;
    const content::SlotPicture& rows = content::slot_picture(Slot::TopicRows);
    platform::Rect const band = content::TopicListBand;
    int const height = rows.cell.height;
    for (int i = 0; i <= TopicCount && i < static_cast<int>(TopicStates.size()); ++i) {
        int const R = content::TopicRowsTop + content::TopicRowPitch * i - TopicScroll;
        int const S = R + height;
        int const s = TopicStates[i];
        platform::Rect const cell = content::cell_in(rows, s);
        bool const top_in = ListTop < R && R < ListBottom;
        bool const bottom_in = ListTop < S && S < ListBottom;
        bool caption = false;
        if (top_in && bottom_in) {
            Blit(Slot::TopicRows, band.left, R, band.right, S, cell.left, cell.top, cell.right, cell.bottom);
            caption = true;
        } else if (top_in) {
            // Cut at the list's bottom.
            int const bottom = ListBottom - 1;
            Blit(Slot::TopicRows, band.left, R, band.right, bottom, cell.left, cell.top, cell.right,
                cell.top + bottom - R);
            caption = R + 14 + font.height() < ListBottom;
        } else if (bottom_in) {
            // Cut at the first row's top.
            int const top = content::TopicRowsTop;
            Blit(Slot::TopicRows, band.left, top, band.right, S, cell.left, cell.top + top - R, cell.right,
                cell.bottom);
            caption = R + 14 > top;
        }
        if (caption) {
            if (s == content::RowSelected)
                Text3D(Image1, 28, R + 16, TopicTitles[i], 0xFFFFFF, 780);
            else
                Text3D(Image1, 30, R + 14, TopicTitles[i], 0xFFFFFF, 780);
        }
    }
}

void TForm1::chapter_buttons()
{
    for (const ButtonCells& cells : TopButtons)
        blit_cell(cells.slot, cells.place, content::look_number(ChapterButtonStates[cells.button]));
    for (const ArrowPairCells& pair : ArrowPairs) {
        int const cell
            = content::arrow_pair_cell(ChapterButtonStates[pair.first], ChapterButtonStates[pair.second]);
        if (cell > 0)
            blit_cell(pair.slot, pair.place, cell);
    }
    if (TopicSlide >= 0) {
        // The cover panel, sliding off the list to the left.
        int const w = TopicSlide;
        platform::Rect const cover = content::ListCoverPlace;
        Image1.canvas().copy_mode = platform::CopyMode::Copy;
        Blit(Slot::ListCover, cover.left, cover.top, cover.left + w, cover.bottom, cover.width() - w, 0,
            cover.width(), cover.height());
    }
}

void TForm1::dim_screen()
{
    // Only pixels with odd x and odd y keep their colour.
    using content::ScreenHeight;
    using content::ScreenWidth;
    for (int y = 0; y <= ScreenHeight; y += 2)
        platform::draw_line(Image1, { 0, y }, { ScreenWidth, y }, platform::black_pixel);
    for (int x = 0; x <= ScreenWidth; x += 2)
        platform::draw_line(Image1, { x, 0 }, { x, ScreenHeight }, platform::black_pixel);
}
