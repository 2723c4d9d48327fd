// The chapter scene's drawing step: which cell of each button picture a look
// draws, the rows of the sub-topic list at the edges of the list, the cover
// panel, the index overlay, the dimmed picture view and the three frame forms.

#include "support/form_fixture.h"

#include <array>
#include <string>

namespace {

using content::Look;
using platform::Pixel;

// Pictures whose every pixel tells which cell and which line of the cell it
// comes from: red the cell, green the line (or column) inside it, blue a mark
// of the picture.
platform::Bitmap cells_stacked(int width, int cell_height, int cells, std::uint8_t mark)
{
    platform::Bitmap sheet(width, cell_height * cells);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < width; ++x)
            sheet.set_pixel(x, y,
                platform::rgb(static_cast<std::uint8_t>(y / cell_height),
                    static_cast<std::uint8_t>(y % cell_height), mark));
    return sheet;
}

// Same scheme along x: red is x / cell_width and green is x % cell_width, so with 42-pixel cells x
// 8 reads as cell 0, column 8.
platform::Bitmap cells_side_by_side(int cell_width, int height, int cells, std::uint8_t mark)
{
    platform::Bitmap sheet(cell_width * cells, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.set_pixel(x, y,
                platform::rgb(static_cast<std::uint8_t>(x / cell_width),
                    static_cast<std::uint8_t>(x % cell_width), mark));
    return sheet;
}

// Blue marks that tell the generated sheets apart, so a probed pixel shows which picture it came
// from as well as its cell.
constexpr std::uint8_t RowMark = 0xA4;
constexpr std::uint8_t ToMainMark = 0xA7;
constexpr std::uint8_t ExitMark = 0xA8;
constexpr std::uint8_t ListArrowMark = 0xA9;
constexpr std::uint8_t PageArrowMark = 0xAA;
constexpr std::uint8_t StripMark = 0xB2;
constexpr std::uint8_t PanelMark = 0xA3;

// Expected colour of one pixel of a generated sheet, built the same way as the two generators
// above.
Pixel cell_pixel(int cell, int line, std::uint8_t mark)
{
    return platform::rgb(static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(line), mark);
}

// Replaces the chapter scene's button sheets and cover panel with generated pictures, enters
// chapter 3 and runs one frame at 795, 100, the point the input tests treat as over nothing.
class ChapterDrawing : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        // Sheet sizes: rows are 9 cells of 175 by 45, the two big buttons 3 cells of 150 by 50,
        // list arrows 9 cells 42 wide side by side, page arrows 9 cells of 71 by 41, and the tool
        // strip 7 cells of 122 by 41.
        form->slot_image(content::Slot::TopicRows) = cells_stacked(175, 45, 9, RowMark);
        form->slot_image(content::Slot::ToMainButton) = cells_stacked(150, 50, 3, ToMainMark);
        form->slot_image(content::Slot::ExitButton) = cells_stacked(150, 50, 3, ExitMark);
        form->slot_image(content::Slot::ListArrows) = cells_side_by_side(42, 74, 9, ListArrowMark);
        form->slot_image(content::Slot::PageArrows) = cells_stacked(71, 41, 9, PageArrowMark);
        form->slot_image(content::Slot::ToolButtons) = cells_stacked(122, 41, 7, StripMark);
        // Cover panel of 188 by 351 whose red channel is the source column, 0 to 187, so any drawn
        // pixel tells which column of the panel landed there.
        platform::Bitmap panel(188, 351);
        for (int y = 0; y < 351; ++y)
            for (int x = 0; x < 188; ++x)
                panel.set_pixel(x, y, platform::rgb(static_cast<std::uint8_t>(x), 0x33, PanelMark));
        form->slot_image(content::Slot::ListCover) = std::move(panel);
        enter(3);
        tick_at(795, 100);
    }

    // A full frame from the state as it stands, without an input step.
    void build_full()
    {
        // Without NeedsRedraw the build can take the lighter view or quiet paths tested at the
        // end, which leave parts of the screen untouched.
        form->NeedsRedraw = true;
        form->Scene1Build();
    }
    // Colour the tests expect wherever nothing of the scene is drawn.
    Pixel background() const { return test::slot_color(2); }

    // Scans the half-open rectangle from left to right and top to bottom; the caption glyphs are
    // the only white that the row tests look for.
    bool white_in(platform::Rect rect) const
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (back_pixel(x, y) == platform::white_pixel)
                    return true;
        return false;
    }
};

TEST_F(ChapterDrawing, EachButtonLookDrawsItsCell)
{
    // Expected cells are read off the sheets: print uses cells 1 and 2 for lit and pressed, index
    // lit is 3, atlas lit and pressed are 5 and 6; the list arrows share one cell, 3 × up look +
    // down look, so both pressed gives 3·2 + 2 = 8; the page arrows use previous look + 3 × next
    // look, so next lit and previous pressed gives 2 + 3 = 5.
    struct Case {
        const char* name;
        // Main menu, exit, up, down, print, index, atlas, previous, next: idle, lit, pressed.
        std::array<Look, ChapterButtonCount> looks;
        // −1 expects the background, as when all three strip buttons are idle.
        int strip_cell; // −1: the background shows
        int list_cell;
        int page_cell;
    };
    // Short names keep each row of looks on one line.
    constexpr Look I = Look::Idle;
    constexpr Look L = Look::Lit;
    constexpr Look P = Look::Pressed;
    // The strip buttons share one place, so when several are not idle the one drawn last wins: a
    // lit index over a pressed print shows cell 3.
    const Case cases[] = {
        { "all idle", { I, I, I, I, I, I, I, I, I }, -1, -1, -1 },
        { "print lit", { I, I, I, I, L, I, I, I, I }, 1, -1, -1 },
        { "print pressed", { I, I, I, I, P, I, I, I, I }, 2, -1, -1 },
        { "index lit", { I, I, I, I, I, L, I, I, I }, 3, -1, -1 },
        { "atlas pressed", { I, I, I, I, I, I, P, I, I }, 6, -1, -1 },
        { "print pressed under a lit index", { I, I, I, I, P, L, I, I, I }, 3, -1, -1 },
        { "all three: the atlas is drawn last", { I, I, I, I, P, P, L, I, I }, 5, -1, -1 },
        { "list up lit", { I, I, L, I, I, I, I, I, I }, -1, 3, -1 },
        { "list down pressed", { I, I, I, P, I, I, I, I, I }, -1, 2, -1 },
        { "both list arrows pressed", { I, I, P, P, I, I, I, I, I }, -1, 8, -1 },
        { "previous page pressed", { I, I, I, I, I, I, I, P, I }, -1, -1, 2 },
        { "next page lit", { I, I, I, I, I, I, I, I, L }, -1, -1, 3 },
        { "next lit, previous pressed", { I, I, I, I, I, I, I, P, L }, -1, -1, 5 },
        { "main menu and exit pressed", { P, P, I, I, I, I, I, I, I }, -1, -1, -1 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Looks are written straight into the state table, bypassing input, so only the drawing
        // step is exercised.
        for (ChapterButton button : form->ChapterButtonStates.buttons())
            form->ChapterButtonStates[button] = row.looks[static_cast<std::size_t>(button)];
        // Each probe sits at a known offset into its button: 60, 560 is 11 lines into the strip at
        // y 549, 20, 500 is 8 columns into the list arrows at x 12, and 690, 570 is 12 lines into
        // the page arrows at y 558.
        build_full();
        // Print, index and atlas share one place: 50, 549 to 172, 590.
        EXPECT_EQ(back_pixel(60, 560),
            row.strip_cell < 0 ? background() : cell_pixel(row.strip_cell, 11, StripMark));
        // The list arrows at 12, 479 (cells side by side).
        EXPECT_EQ(back_pixel(20, 500),
            row.list_cell < 0 ? background() : cell_pixel(row.list_cell, 8, ListArrowMark));
        // The page arrows at 679, 558.
        EXPECT_EQ(back_pixel(690, 570),
            row.page_cell < 0 ? background() : cell_pixel(row.page_cell, 12, PageArrowMark));
        // The main-menu and exit buttons are drawn in every look, idle included.
        EXPECT_EQ(back_pixel(260, 5), cell_pixel(content::look_number(row.looks[0]), 3, ToMainMark));
        EXPECT_EQ(back_pixel(540, 50), cell_pixel(content::look_number(row.looks[1]), 48, ExitMark));
    }
}

TEST_F(ChapterDrawing, RowsAreClippedToTheList)
{
    struct Probe {
        int y;
        int line; // −1: not a row pixel
    };
    struct Case {
        const char* name;
        int chapter;
        int scroll;
        int row;
        std::vector<Probe> probes;
        bool caption;
    };
    const Case cases[] = {
        { "top at 122: drawn whole", 3, 1, 0, { { 121, -1 }, { 122, 0 }, { 166, 44 }, { 167, -1 } }, true },
        { "top at 121: drawn from 123", 3, 2, 0, { { 122, -1 }, { 123, 2 }, { 165, 44 }, { 166, -1 } },
            true },
        { "top at 460: drawn to 471 without caption", 4, 13, 7,
            { { 459, -1 }, { 460, 0 }, { 470, 10 }, { 471, -1 } }, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enter(row.chapter);
        // −2 keeps the cover panel off the list, as the cover test's gone case shows, so the
        // probes see only rows or background.
        form->TopicSlide = -2;
        form->TopicScroll = row.scroll;
        // Only the probed row has a non-zero state, 5, so every row pixel expected is from cell 5
        // of the rows sheet.
        form->TopicStates = {};
        form->TopicStates[static_cast<std::size_t>(row.row)] = 5;
        build_full();
        int const top = 123 + 50 * row.row - row.scroll;
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(probe.y);
            Pixel const got = back_pixel(176, probe.y);
            EXPECT_EQ(got, probe.line >= 0 ? cell_pixel(5, probe.line, RowMark) : background());
        }
        // A caption counts as any white pixel in the row's visible part, clamped to the list
        // between y 123 and 472.
        EXPECT_EQ(white_in({ 28, std::max(top, 123), 175, std::min(top + 45, 472) }), row.caption);
    }
}

TEST_F(ChapterDrawing, TheSelectedRowsCaptionSitsLowerAndFurtherLeft)
{
    form->TopicSlide = -2;
    form->TopicStates = {};
    // Row 0 gets the selected state 8 and row 1 the state 3; with row tops at 123 and 173, each
    // probe pair checks one glyph pixel at its expected spot and its absence at the other look's
    // spot.
    form->TopicStates[0] = 8;
    form->TopicStates[1] = 3;
    build_full();
    // The first glyph's stroke: x X + 2 from line Y + 1, for X, Y = 28, R + 16 when
    // selected and 30, R + 14 otherwise.
    EXPECT_EQ(back_pixel(30, 123 + 17), platform::white_pixel);
    // Row 0 is selected, so nothing white sits at the unselected spot, x 32 on line R + 15.
    EXPECT_NE(back_pixel(32, 123 + 15), platform::white_pixel);
    EXPECT_EQ(back_pixel(32, 173 + 15), platform::white_pixel);
    EXPECT_NE(back_pixel(30, 173 + 17), platform::white_pixel);
}

TEST_F(ChapterDrawing, TheCoverPanelShowsItsRightHandColumns)
{
    struct Case {
        const char* name;
        int slide;
        int width;
    };
    const Case cases[] = {
        { "8 pixels wide", 8, 8 },
        { "178 pixels wide", 178, 178 },
        { "gone", -2, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // TopicSlide is the panel's visible width and the panel shows its right-hand part, so x 0
        // shows column 188 − width (column 180 for width 8) and x width − 1 shows column 187.
        form->TopicSlide = row.slide;
        build_full();
        if (row.width > 0) {
            EXPECT_EQ(back_pixel(0, 300),
                platform::rgb(static_cast<std::uint8_t>(188 - row.width), 0x33, PanelMark));
            EXPECT_EQ(back_pixel(row.width - 1, 121), platform::rgb(187, 0x33, PanelMark));
            EXPECT_EQ(back_pixel(row.width - 1, 471), platform::rgb(187, 0x33, PanelMark));
        }
        // The low byte, compared with the panel's blue mark, must differ just right of the panel
        // and at y 472 below it.
        EXPECT_NE(back_pixel(row.width, 300) & 0xFF, PanelMark);
        EXPECT_NE(back_pixel(5, 472) & 0xFF, PanelMark);
    }
}

TEST_F(ChapterDrawing, TheIndexOverlayReplacesTheRows)
{
    form->TopicSlide = -2;
    build_full();
    EXPECT_EQ(back_pixel(176, 140), cell_pixel(8, 17, RowMark));
    form->IndexMode = true;
    build_full();
    // With IndexMode set, the overlay colour fills the list from at least x 5, y 124 to x 180, y
    // 464 and stops before x 181.
    EXPECT_EQ(back_pixel(176, 140), test::slot_color(19));
    EXPECT_EQ(back_pixel(5, 124), test::slot_color(19));
    EXPECT_EQ(back_pixel(180, 464), test::slot_color(19));
    EXPECT_EQ(back_pixel(181, 300), background());
}

TEST_F(ChapterDrawing, TheFirstPictureFrameDimsAllButThePage)
{
    form->TopicSlide = -2;
    form->PageBitmap.set_pixel(300, 200, platform::rgb(1, 2, 3));
    // Picture view with the cursor newly locked (locked now, not before) and a dirty page makes
    // this the first picture frame.
    form->ViewMode = View::Picture;
    form->CursorLocked = true;
    form->CursorLockedPrev = false;
    form->PageDirty = true;
    build_full();
    // Only pixels with odd x and odd y keep their colour, anywhere outside the page.
    for (int y = 60; y < 64; ++y) {
        for (int x = 100; x < 104; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            // Only pixels with odd x and odd y keep their colour and the rest turn black, so 798,
            // 599 is black while 799, 599 keeps the background.
            EXPECT_EQ(back_pixel(x, y), x % 2 == 1 && y % 2 == 1 ? background() : platform::black_pixel);
        }
    }
    EXPECT_EQ(back_pixel(798, 599), platform::black_pixel);
    EXPECT_EQ(back_pixel(799, 599), background());
    // The page area shows the page surface as it stands: no layout while locked.
    EXPECT_EQ(back_pixel(217 + 300, 133 + 200), platform::rgb(1, 2, 3));
    EXPECT_EQ(back_pixel(218, 134), form->PageBitmap.pixel(1, 1));
    // Still dirty: the locked frame shows the surface without laying the page out.
    EXPECT_TRUE(form->PageDirty);
}

TEST_F(ChapterDrawing, ViewAndQuietFramesLeaveTheRestOfTheScreenAlone)
{
    struct Case {
        const char* name;
        bool needs_redraw;
        View view_mode;
        bool locked_prev;
        bool page_copied;
    };
    const Case cases[] = {
        { "view frame of a picture", false, View::Picture, true, true },
        { "quiet frame of the page text", false, View::Page, false, false },
    };
    // A colour no part of the scene draws, planted in the back buffer to show which areas a frame
    // overwrites.
    Pixel const mark = platform::rgb(9, 8, 7);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        form->ViewMode = row.view_mode;
        // Locked in the picture view and unlocked in the page view, as each case needs.
        form->CursorLocked = row.view_mode != View::Page;
        form->CursorLockedPrev = row.locked_prev;
        // Three marks: one outside both page and status band, one in the status band at 236, 589,
        // and one in the page area at 400, 300.
        form->Image1.set_pixel(100, 100, mark);
        form->Image1.set_pixel(236, 589, mark);
        form->Image1.set_pixel(400, 300, mark);
        form->NeedsRedraw = row.needs_redraw;
        // Builds directly with NeedsRedraw false, so neither case is a full frame.
        form->Scene1Build();
        EXPECT_EQ(back_pixel(100, 100), mark);
        // The picture view frame copies the page into its area; the quiet page frame does not.
        EXPECT_EQ(back_pixel(400, 300) == mark, !row.page_copied);
        // The quiet frame repaints the status band.
        EXPECT_EQ(back_pixel(236, 589) == mark, row.view_mode != View::Page);
    }
}

}
