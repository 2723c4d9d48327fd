// The chapter scene's drawing step: a full frame, a view frame while a
// picture or video is shown, and a quiet frame for the status line and cursor.

#include "app/form1.h"

#include "platform/raster.h"

namespace {

constexpr platform::Rect PageArea { 217, 133, 773, 542 };
constexpr platform::Rect StatusBand { 235, 565, 645, 590 };
// The rows where the index overlay's caret blinks (its x follows the search text).
constexpr platform::Rect CaretBand { 0, 135, 800, 148 };
constexpr int ListTop = 121;
constexpr int ListBottom = 472;

}

void TForm1::CopyPageToScreen()
{
    platform::copy_rect(Image1, PageArea, PageBitmap, { 0, 0, 556, 409 });
}

void TForm1::Scene1Build()
{
    if (!(NeedsRedraw || ViewMode == ViewPicture || ViewMode == ViewVideo)) {
        // The quiet frame.
        bool const cursor_stays = CursorStaysDrawn(IndexMode ? StatusBand.united(CaretBand) : StatusBand);
        if (!cursor_stays)
            EraseCursor();
        RestoreStatusStrip(2, StatusBand);
        if (IndexMode)
            DrawIndexCaret();
        DrawStatusLine(380);
        if (!cursor_stays)
            DrawCursor();
        return;
    }

    if (CursorLockedPrev) {
        DrawStrip();
    } else {
        Blit(2, 0, 0, 800, 133, 0, 0, 800, 133);
        Blit(2, 0, 542, 800, 600, 0, 542, 800, 600);
        Blit(2, 0, 133, 217, 542, 0, 133, 217, 542);
        Blit(2, 773, 133, 800, 542, 773, 133, 800, 542);
        if (IndexMode)
            Blit(19, 5, 124, 181, 465, 0, 0, Images[19].width(), Images[19].height());
        int const print = ChapterButtonStates[4];
        int const index = ChapterButtonStates[5];
        int const atlas = ChapterButtonStates[6];
        if (print > 0)
            Blit(18, 50, 549, 172, 590, 0, 41 * print, 122, 41 * print + 41);
        if (index > 0)
            Blit(18, 50, 549, 172, 590, 0, 41 * index + 82, 122, 41 * index + 123);
        if (atlas > 0)
            Blit(18, 50, 549, 172, 590, 0, 41 * atlas + 164, 122, 41 * atlas + 205);

        if (IndexMode) {
            DrawIndexOverlay();
        } else {
            const platform::GlyphFont& font = *CaptionBitmap.canvas().font;
            for (int i = 0; i <= TopicCount && i < static_cast<int>(TopicStates.size()); ++i) {
                int const R = 123 + 50 * i - TopicScroll;
                int const S = R + 45;
                int const s = TopicStates[i];
                bool const top_in = ListTop < R && R < ListBottom;
                bool const bottom_in = ListTop < S && S < ListBottom;
                bool caption = false;
                if (top_in && bottom_in) {
                    Blit(4, 5, R, 180, S, 0, 45 * s, 175, 45 * s + 45);
                    caption = true;
                } else if (top_in) {
                    Blit(4, 5, R, 180, 471, 0, 45 * s, 175, 45 * s + 471 - R);
                    caption = R + 14 + font.height() < ListBottom;
                } else if (bottom_in) {
                    Blit(4, 5, 123, 180, S, 0, 45 * s + 123 - R, 175, 45 * s + 45);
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

        int const to_main = ChapterButtonStates[0];
        Blit(7, 250, 2, 400, 52, 0, 50 * to_main, 150, 50 * to_main + 50);
        int const exit = ChapterButtonStates[1];
        Blit(8, 400, 2, 550, 52, 0, 50 * exit, 150, 50 * exit + 50);
        int const list_cell = 3 * ChapterButtonStates[2] + ChapterButtonStates[3];
        if (list_cell > 0)
            Blit(9, 12, 479, 54, 553, 42 * list_cell, 0, 42 * list_cell + 42, 74);
        int const page_cell = 3 * ChapterButtonStates[8] + ChapterButtonStates[7];
        if (page_cell > 0)
            Blit(10, 679, 558, 750, 599, 0, 41 * page_cell, 71, 41 * page_cell + 41);
        if (TopicSlide >= 0) {
            int const w = TopicSlide;
            Image1.canvas().copy_mode = platform::CopyMode::Copy;
            Blit(3, 0, 121, w, 472, 188 - w, 0, 188, 351);
        }
        DrawStatusLine(380);
        if (ViewMode == ViewPicture || ViewMode == ViewVideo) {
            // Dim the screen: only pixels with odd x and odd y keep their colour.
            for (int y = 0; y <= 600; y += 2)
                platform::draw_line(Image1, { 0, y }, { 800, y }, platform::black_pixel);
            for (int x = 0; x <= 800; x += 2)
                platform::draw_line(Image1, { x, 0 }, { x, 600 }, platform::black_pixel);
        }
    }

    // The common tail.
    if (!CursorLocked)
        FillInfo();
    if (ViewMode != ViewVideo || ModeTicks < 4)
        CopyPageToScreen();
    if (CursorLocked && !(MouseX > 218 && MouseX < 743 && MouseY > 134 && MouseY < 512)) {
        CursorDrawnX = MouseX;
        CursorDrawnY = MouseY;
        return;
    }
    DrawCursor();
}
