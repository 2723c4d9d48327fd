// The chapter scene's input step: button and row hit regions, scrolling of the
// sub-topic list, choosing a sub-topic, page turning, the held print press and
// the first page on entry.

#include "support/form_fixture.h"
#include "support/text_lines.h"

#include <string>
#include <vector>

namespace {

// Used for the loading frames and between probes, so those frames hover nothing.
constexpr platform::Point Neutral { 795, 100 }; // over nothing of the chapter scene

using test::numbered_lines;

// Only loads; each test writes its page files first, since entering a chapter reads the first
// page.
class ChapterInput : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
    }
    // Enters a chapter and lets its first two frames load the first page.
    void open_chapter(int chapter)
    {
        enter(chapter);
        tick_at(Neutral.x, Neutral.y);
        tick_at(Neutral.x, Neutral.y);
    }
};

// Button numbers follow ChapterButtonStates: 0 main menu, 1 exit, 2 list up, 3 list down, 4 print,
// 5 index, 6 atlas, 7 previous page, 8 next page.
struct ButtonCase {
    const char* name;
    int x;
    int y;
    int button; // NoneHit for none
};

TEST_F(ChapterInput, HoverFindsTheButtonUnderTheCursor)
{
    // Traced edges: the main menu covers x 266 to 374; list up is a triangle whose apex lies below
    // y 480 and whose base line y 512 is excluded, reaching x 18 but not 17 at y 511; the previous
    // page apex reaches x 679 and its base at x 712 is excluded; the next page apex reaches x 753;
    // x 716 hits neither.
    const ButtonCase cases[] = {
        { "main menu, left edge outside", 265, 20, NoneHit },
        { "main menu, first column inside", 266, 20, 0 },
        { "main menu, last column inside", 374, 20, 0 },
        { "main menu, right edge outside", 375, 20, NoneHit },
        { "exit", 436, 11, 1 },
        { "exit, bottom edge outside", 436, 35, NoneHit },
        { "list up, middle", 33, 500, 2 },
        { "list up, near the left base corner", 18, 511, 2 },
        { "list up, left of the base corner", 17, 511, NoneHit },
        { "list up, just above the apex", 33, 480, NoneHit },
        { "list up, on its base line", 33, 512, NoneHit },
        { "list down, just below the base", 33, 521, 3 },
        { "list down, middle", 33, 530, 3 },
        { "print", 59, 554, 4 },
        { "print, left edge outside", 58, 570, NoneHit },
        { "index", 98, 582, 5 },
        { "atlas", 170, 570, 6 },
        { "atlas, right edge outside", 171, 570, NoneHit },
        { "previous page, middle", 700, 577, 7 },
        { "previous page, near the apex", 679, 577, 7 },
        { "previous page, left of the apex", 678, 577, NoneHit },
        { "previous page, on its base line", 712, 577, NoneHit },
        { "next page, middle", 736, 577, 8 },
        { "next page, near the apex", 753, 577, 8 },
        { "next page, right of the apex", 754, 577, NoneHit },
        { "between the page arrows", 716, 577, NoneHit },
    };
    open_chapter(3);
    for (const ButtonCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Each tick moves the cursor and runs one input step, so the previous probe's hover is
        // replaced.
        tick_at(row.x, row.y);
        EXPECT_EQ(form->HitButton, row.button);
        if (row.button != NoneHit) {
            // Look 1 is the lit, hovered look.
            EXPECT_EQ(form->ChapterButtonStates[row.button], 1);
            EXPECT_EQ(form->HintType, Hint::Button);
            EXPECT_EQ(form->HintIndex, row.button);
            EXPECT_TRUE(form->HitFound);
        } else {
            EXPECT_EQ(form->HintType, Hint::None);
            EXPECT_FALSE(form->HitFound);
        }
        // Hovering never acts.
        EXPECT_EQ(form->NextScene, 3);
        EXPECT_EQ(form->TopicScroll, 0);
        EXPECT_FALSE(form->IndexMode);
    }
    EXPECT_EQ(printer.jobs_started, 0);
}

struct RowCase {
    const char* name;
    int scroll;
    int x;
    int y;
    int row; // NoneHit for none
};

TEST_F(ChapterInput, HoverFindsTheRowUnderTheCursorWithinTheList)
{
    // Chapter 4 has rows 0 to 15; row i's top is 123 + 50 i − scroll.
    const RowCase cases[] = {
        { "row 0, first column", 0, 29, 140, 0 },
        { "row 0, left edge outside", 0, 28, 140, NoneHit },
        { "row 0, last column", 0, 174, 140, 0 },
        { "row 0, right edge outside", 0, 175, 140, NoneHit },
        { "row 0, top of the band outside", 0, 100, 132, NoneHit },
        { "row 0, first line of the band", 0, 100, 133, 0 },
        { "row 0, last line of the band", 0, 100, 156, 0 },
        { "row 0, bottom of the band outside", 0, 100, 157, NoneHit },
        { "row 1", 0, 100, 183, 1 },
        { "row cut at the list top, at y 123", 20, 100, 123, NoneHit },
        { "row cut at the list top, first line", 20, 100, 124, 0 },
        { "row cut at the list top, last line", 20, 100, 136, 0 },
        { "row cut at the list bottom, outside", 20, 100, 462, NoneHit },
        { "row cut at the list bottom, first line", 20, 100, 463, 7 },
        { "row cut at the list bottom, last line", 20, 100, 471, 7 },
        { "row cut at the list bottom, at y 472", 20, 100, 472, NoneHit },
        { "fully scrolled, row 14", 399, 100, 450, 14 },
        { "fully scrolled, where row 15 would begin", 399, 100, 471, NoneHit },
    };
    open_chapter(4);
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.name);
        form->TopicScroll = row.scroll;
        tick_at(row.x, row.y);
        EXPECT_EQ(form->HitItem, row.row);
        if (row.row != NoneHit) {
            EXPECT_EQ(form->HintType, Hint::ListItem);
            EXPECT_EQ(form->HintIndex, row.row);
            // A hovered row reaches at least state 7.
            EXPECT_GE(form->TopicStates[row.row], 7);
        }
        // Hovering chooses nothing.
        EXPECT_EQ(form->CurTopic, 0);
        EXPECT_EQ(form->TopicScroll, row.scroll);
    }
}

TEST_F(ChapterInput, TheLastRowsOfLongListsAreNeverHit)
{
    struct Case {
        const char* name;
        int chapter;
        int scroll;
        int highest_row;
    };
    const Case cases[] = {
        { "seven rows do not scroll: row 7 stays hidden", 2, 0, 6 },
        { "fifteen rows at the end of the scroll: row 15 stays hidden", 4, 399, 14 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        open_chapter(row.chapter);
        form->TopicScroll = row.scroll;
        // Scans y 400 to 479 at x 100 and keeps the highest row hit, so any row below the expected
        // one being hittable would raise it.
        int highest = -1;
        for (int y = 400; y < 480; ++y) {
            tick_at(100, y);
            if (form->HitItem != NoneHit)
                highest = std::max(highest, form->HitItem);
        }
        EXPECT_EQ(highest, row.highest_row);
    }
}

// Button 2 scrolls up and 3 down; the same click repeats clicks times; expected is TopicScroll
// afterwards.
struct ScrollCase {
    const char* name;
    int chapter;
    int start;
    int button;
    int clicks;
    int expected;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ScrollCase& row, std::ostream* out)
{
    *out << row.name;
}

class ListScrolling : public ChapterInput, public ::testing::WithParamInterface<ScrollCase> { };

TEST_P(ListScrolling, ArrowClicksStayWithinTheBounds)
{
    const ScrollCase& row = GetParam();
    open_chapter(row.chapter);
    form->TopicScroll = row.start;
    // Middle points of the two arrows, both hits in the hover test.
    platform::Point const arrow = row.button == 2 ? platform::Point { 33, 500 } : platform::Point { 33, 530 };
    for (int i = 0; i < row.clicks; ++i)
        click_at(arrow.x, arrow.y);
    EXPECT_EQ(form->TopicScroll, row.expected);
    // The arrow looks pressed and gives its hint even when the list cannot move.
    EXPECT_EQ(form->HitButton, row.button);
    EXPECT_EQ(form->ChapterButtonStates[row.button], 2);
    EXPECT_EQ(form->HintType, Hint::Button);
    EXPECT_EQ(form->HintIndex, row.button);
    EXPECT_EQ(form->CurTopic, 0);
}

// Each click moves chapter 4's list by 5 (0 to 10 after two) and clamps at 0 and at a bound, 399
// for chapter 4 and 549 for chapter 8: 396 + 5 stops at 399, 545 + 10 stops at 549, 549 − 5 gives
// 544; chapters 2 and 3 stay at 0.
const ScrollCase scroll_cases[] = {
    { "three_rows_down", 3, 0, 3, 2, 0 },
    { "seven_rows_down", 2, 0, 3, 2, 0 },
    { "fifteen_rows_down_twice", 4, 0, 3, 2, 10 },
    { "fifteen_rows_down_to_the_bound", 4, 396, 3, 1, 399 },
    { "fifteen_rows_down_at_the_bound", 4, 399, 3, 2, 399 },
    { "fifteen_rows_up_to_zero", 4, 3, 2, 1, 0 },
    { "fifteen_rows_up_at_zero", 4, 0, 2, 1, 0 },
    { "eighteen_rows_down_to_the_bound", 8, 545, 3, 2, 549 },
    { "eighteen_rows_up", 8, 549, 2, 1, 544 },
};

// The names become test name suffixes, so they use letters and underscores only.
INSTANTIATE_TEST_SUITE_P(ChapterInput, ListScrolling, ::testing::ValuesIn(scroll_cases),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ChapterInput, ClicksOnTheButtonsAskForTheirScenes)
{
    struct Case {
        const char* name;
        int x;
        int y;
        int next_scene;
        int hit_button;
    };
    // Exit changes the scene without a pressed look or hint, so HitButton stays NoneHit.
    const Case cases[] = {
        { "main menu", 320, 20, SceneMainMenu, 0 },
        { "exit: no pressed look, no hint", 490, 20, SceneExit, NoneHit },
        { "atlas", 150, 570, SceneAtlas, 6 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        open_chapter(3);
        form->ReturnScene = 77;
        click_at(row.x, row.y);
        EXPECT_EQ(form->NextScene, row.next_scene);
        EXPECT_EQ(form->HitButton, row.hit_button);
        // Leaving for the main menu keeps the stored return scene, 77; the other buttons record
        // chapter 3 to come back to.
        EXPECT_EQ(form->ReturnScene, row.next_scene == SceneMainMenu ? 77 : 3);
    }
}

TEST_F(ChapterInput, TheIndexButtonOpensTheOverlayWithAFreshSearch)
{
    open_chapter(3);
    form->SearchText = "abc";
    form->IndexSel = 4;
    form->IndexTop = 2;
    // Opening the index clears the search text and resets the selection and top to 0; the scene
    // stays 3, since the overlay is drawn within the chapter scene.
    click_at(113, 570);
    EXPECT_TRUE(form->IndexMode);
    EXPECT_TRUE(form->SearchText.empty());
    EXPECT_EQ(form->IndexSel, 0);
    EXPECT_EQ(form->IndexTop, 0);
    EXPECT_EQ(form->ChapterButtonStates[5], 2);
    EXPECT_EQ(form->NextScene, 3);
}

TEST_F(ChapterInput, EnteringWithoutAPendingLinkLoadsTheFirstPage)
{
    // Files pair with rows as s3b0.txt for chapter 3 row 0 and s3b1.txt for row 1, as the row
    // tests show; text is compared through cp.
    write_page("s3b0.txt", numbered_lines("первая", 30));
    form->CurTopic = 2;
    enter(3);
    // Entry alone, without ticks, loads the page: cover at its full 178, topic reset to 0, 30
    // lines giving LastLine 29, and row 0 selected with state 8.
    EXPECT_EQ(form->TopicSlide, 178);
    EXPECT_EQ(form->CurTopic, 0);
    EXPECT_EQ(form->LastLine, 29);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_EQ(form->PageLines[0], cp("первая 0"));
    EXPECT_EQ(form->TopicStates[0], 8);
    EXPECT_EQ(form->ViewMode, View::Page);
}

TEST_F(ChapterInput, EnteringWithAPendingLinkShowsThatPageInstead)
{
    write_page("s3b0.txt", numbered_lines("первая", 30));
    write_page("s3b2.txt", numbered_lines("третья", 40));
    form->LinkAction = LinkKind::Page;
    form->LinkTarget = "s3b2.txt";
    form->LinkLine = 30;
    form->CurTopic = 2;
    enter(3);
    tick_at(Neutral.x, Neutral.y);
    tick_at(Neutral.x, Neutral.y);
    // With a link the cover goes to −5, topic 2 is kept and selected while row 0 is cleared, and
    // the link request is consumed.
    EXPECT_EQ(form->TopicSlide, -5);
    EXPECT_EQ(form->CurTopic, 2);
    EXPECT_EQ(form->CurPage, 1);
    EXPECT_EQ(form->LastLine, 39);
    EXPECT_EQ(form->PageLines[0], cp("третья 0"));
    EXPECT_EQ(form->TopicStates[2], 8);
    EXPECT_EQ(form->TopicStates[0], 0);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
}

TEST_F(ChapterInput, AClickOnARowMakesItCurrentAndLoadsItsFirstPage)
{
    write_page("s3b0.txt", numbered_lines("первая", 30));
    write_page("s3b1.txt", numbered_lines("вторая", 10));
    open_chapter(3);
    click_at(100, 183);
    EXPECT_EQ(form->CurTopic, 1);
    EXPECT_EQ(form->HitItem, 1);
    EXPECT_EQ(form->PageLines[0], cp("вторая 0"));
    EXPECT_EQ(form->LastLine, 9);
    EXPECT_EQ(form->TopicStates[1], 8);
    EXPECT_EQ(form->HintType, Hint::ListItem);
    EXPECT_EQ(form->HintIndex, 1);
}

TEST_F(ChapterInput, AClickOnTheCurrentRowReloadsItsFirstPage)
{
    write_page("s3b0.txt", numbered_lines("первая", 30));
    open_chapter(3);
    // Turning to page 1 and then rewriting the file makes a reload visible in both CurPage and the
    // first line.
    click_at(736, 577);
    ASSERT_EQ(form->CurPage, 1);
    write_page("s3b0.txt", numbered_lines("новая", 30));
    click_at(100, 140);
    EXPECT_EQ(form->CurTopic, 0);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_EQ(form->PageLines[0], cp("новая 0"));
    EXPECT_FALSE(form->PageDirty); // laid out again in the same frame
}

TEST_F(ChapterInput, ARowWithoutAPageFileBecomesCurrentAndTheTextStays)
{
    write_page("s3b0.txt", numbered_lines("первая", 30));
    // Row 1 has no page file, so the selection moves but the previous text and LastLine stay.
    test::remove_text_file("s3b1.txt");
    open_chapter(3);
    click_at(100, 183);
    EXPECT_EQ(form->CurTopic, 1);
    EXPECT_EQ(form->TopicStates[1], 8);
    EXPECT_EQ(form->PageLines[0], cp("первая 0"));
    EXPECT_EQ(form->LastLine, 29);
    // The row left falls back from its selected look.
    EXPECT_LT(form->TopicStates[0], 8);
}

TEST_F(ChapterInput, PageArrowsTurnWithinThePages)
{
    // 60 lines give at least three pages: two next clicks reach page 2 and one previous click
    // returns to 1.
    write_page("s3b0.txt", numbered_lines("первая", 60));
    open_chapter(3);
    click_at(736, 577);
    click_at(736, 577);
    EXPECT_EQ(form->CurPage, 2);
    click_at(700, 577);
    EXPECT_EQ(form->CurPage, 1);
    EXPECT_EQ(form->HitButton, 7);
    EXPECT_EQ(form->ChapterButtonStates[7], 2);
}

TEST_F(ChapterInput, NextPageOnTheLastPageOnlyShowsThePress)
{
    write_page("s3b0.txt", numbered_lines("первая", 10));
    open_chapter(3);
    // Copy taken before the click, to show the page surface is not redrawn.
    platform::Bitmap const page_before = form->PageBitmap.clone();
    click_at(736, 577);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_FALSE(form->PageDirty);
    EXPECT_EQ(form->HitButton, 8);
    EXPECT_EQ(form->ChapterButtonStates[8], 2);
    EXPECT_EQ(form->HintType, Hint::Button);
    EXPECT_EQ(form->HintIndex, 8);
    EXPECT_TRUE(std::ranges::equal(form->PageBitmap.pixels(), page_before.pixels()));
}

TEST_F(ChapterInput, AHeldPageArrowLooksPressedAndTurnsOnceOnRelease)
{
    write_page("s3b0.txt", numbered_lines("первая", 60));
    open_chapter(3);
    // pointer.at keeps the cursor over the arrow for the timer frames between press and release.
    pointer.at = { 700, 577 };
    // Starting at page 2 makes a single turn visible as 2 to 1.
    form->CurPage = 2;
    form->PaintBox1MouseDown(platform::Button::Left, 700, 577);
    // While held, each timer frame shows the pressed look and turns nothing.
    for (int i = 0; i < 4; ++i) {
        form->Timer1Timer();
        EXPECT_EQ(form->ChapterButtonStates[7], 2);
        EXPECT_EQ(form->CurPage, 2);
    }
    // Click followed by MouseUp completes the press and turns exactly one page.
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_EQ(form->CurPage, 1);
}

TEST_F(ChapterInput, AHeldPrintPressPrintsOnePage)
{
    write_page("s3b0.txt", numbered_lines("первая", 10));
    open_chapter(3);
    pointer.at = { 70, 570 };
    form->PaintBox1MouseDown(platform::Button::Left, 70, 570);
    // Five held frames keep print pressed; the job starts only on release, and just one.
    for (int i = 0; i < 5; ++i) {
        form->Timer1Timer();
        EXPECT_EQ(form->ChapterButtonStates[4], 2);
    }
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_EQ(printer.jobs_started, 1);
    EXPECT_EQ(printer.jobs_done, 1);
    // The next press prints again.
    click_at(70, 570);
    EXPECT_EQ(printer.jobs_started, 2);
}

TEST_F(ChapterInput, ThePageLinkUnderTheCursorShowsTheHand)
{
    // One line that yields a single picture link followed by plain text.
    write_page("s3b0.txt", { "_B_pic.bmp_рисунок_ и текст" });
    open_chapter(3);
    ASSERT_EQ(form->LinkCount, 1);
    const HyperLink& link = form->Links[0];
    // The link on the screen: 217 + Left < x < 217 + Right, 133 + Top < y < 133 + Bottom.
    struct Case {
        const char* name;
        int x;
        int y;
        int hover;
    };
    // The probes show Left, Right and Bottom themselves miss while Left + 1, Right − 1 and Bottom
    // − 1 hit.
    const Case cases[] = {
        { "inside", 217 + link.Left + 1, 133 + link.Top + 1, 0 },
        { "on its left edge", 217 + link.Left, 133 + link.Top + 1, NoneHit },
        { "on its right edge", 217 + link.Right, 133 + link.Top + 1, NoneHit },
        { "last column", 217 + link.Right - 1, 133 + link.Bottom - 1, 0 },
        { "on its bottom edge", 217 + link.Right - 1, 133 + link.Bottom, NoneHit },
        { "on the plain text after it", 217 + link.Right + 10, 133 + link.Top + 1, NoneHit },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        tick_at(row.x, row.y);
        EXPECT_EQ(form->HoverLink, row.hover);
        // Cursor column 2 is the hand shown over a link, 0 otherwise.
        EXPECT_EQ(form->CursorColumn, row.hover == NoneHit ? 0 : 2);
        EXPECT_EQ(form->HitFound, row.hover != NoneHit);
        // Hovering a link never follows it.
        EXPECT_EQ(form->LinkAction, LinkKind::None);
    }
}

}
