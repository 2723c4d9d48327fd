// The keyword index: reading Search.hl, the search as the reader types, the
// selection keys and arrows, the overlay's rows, and opening an entry's page.

#include "support/form_fixture.h"
#include "support/text_lines.h"

#include <string>
#include <vector>

namespace {

using platform::KeyCode;
using platform::Pixel;

// Colour of the selected row's keyword; row_stroke is compared with it and with KeywordBlue.
constexpr Pixel SelectedRed = platform::rgb(255, 0, 0);
// Colour of the unselected keywords and of the caret.
constexpr Pixel KeywordBlue = platform::rgb(0, 0, 255);

using test::numbered_lines;

// Twenty entries "entry 0" … "entry 19", but entry 17 is "zebra".
std::vector<std::string> twenty_entries()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) {
        // Each line starts as "zebra" and is replaced for every index but 17, so only entry 17
        // begins with z and typing "z" selects it.
        std::string line = "zebra";
        if (i != 17) {
            line = "entry ";
            line += std::to_string(i);
        }
        // Every entry gets the same target and line, "s1b0.txt 0"; the tests that use these
        // entries never open one.
        line += " s1b0.txt 0";
        lines.push_back(line);
    }
    return lines;
}

// Each test starts in scene 3 with the overlay closed; use_index then supplies the entries and
// open_overlay shows them.
class IndexSearch : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        // Scene 3 is the chapter that the Enter tests expect to stay current when an entry cannot
        // be opened.
        enter(3);
        // Until the cover panel has slid off the left column.
        for (int i = 0; i < 20; ++i)
            tick_at(795, 100);
    }
    void TearDown() override
    {
        // Removes the file that use_index wrote so that no test reads another's entries.
        test::remove_text_file("Search.hl");
        FormFixture::TearDown();
    }

    void use_index(const std::vector<std::string>& lines)
    {
        test::write_text_file("Search.hl", lines);
        // The file is read only here, so it must be written first; IndexCount is set from what is
        // read.
        form->LoadIndexFile();
    }
    void open_overlay()
    {
        // The button at (113, 570) shows the overlay; an ASSERT that fails in this helper returns
        // only from the helper, so the calling test goes on.
        click_at(113, 570);
        ASSERT_TRUE(form->IndexMode);
    }
    void type(std::string_view utf8)
    {
        // Each char is cast to uint8_t before FormKeyPress, so bytes above 127 arrive as 128–255
        // rather than as negative values.
        for (char c : cp(utf8))
            form->FormKeyPress(static_cast<std::uint8_t>(c));
    }
    // Reads the stored keyword directly, without going through the overlay.
    std::string keyword(int k) const { return form->IndexEntries[static_cast<std::size_t>(k)].Keyword; }
    // The first stroke of row i's first glyph (the rows are written at 25, 167 + 19 i).
    Pixel row_stroke(int i) const { return back_pixel(26, 167 + 19 * i + 1); }
};

TEST_F(IndexSearch, EachLineOfTheFileBecomesAnEntry)
{
    struct Case {
        const char* line;
        const char* keyword;
        const char* target;
        const char* line_text;
    };
    // Each line is split into keyword, target and line text: a Cyrillic keyword keeps its spaces,
    // while in "Banana split" the second Latin word becomes the target and the rest, "s3b0.txt 0",
    // the line text. A missing target or line leaves that part empty, and the last case yields a
    // keyword of a single space.
    const Case cases[] = {
        { "Головная боль s15b0.txt 0", "Головная боль", "s15b0.txt", "0" },
        { "абрикос сушёный s2b1.txt 5", "абрикос сушёный", "s2b1.txt", "5" },
        { "Banana split s3b0.txt 0", "Banana", "split", "s3b0.txt 0" },
        { "без цели", "без цели", "", "" },
        { "без строки s15b0.txt", "без строки", "s15b0.txt", "" },
        { "", "", "", "" },
        { "  s1b0.txt 7", " ", "s1b0.txt", "7" },
    };
    std::vector<std::string> lines;
    for (const Case& row : cases)
        lines.push_back(row.line);
    use_index(lines);
    // The empty line still counts, so seven lines make seven entries.
    ASSERT_EQ(form->IndexCount, static_cast<int>(std::size(cases)));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].line);
        EXPECT_EQ(form->IndexEntries[k].Keyword, cp(cases[k].keyword));
        EXPECT_EQ(form->IndexEntries[k].Target, cp(cases[k].target));
        EXPECT_EQ(form->IndexEntries[k].LineText, cp(cases[k].line_text));
    }
    // The slot after the last entry is left with an empty keyword.
    EXPECT_TRUE(form->IndexEntries[std::size(cases)].Keyword.empty());
    // Loading the file does not show the overlay.
    EXPECT_FALSE(form->IndexMode);
}

TEST_F(IndexSearch, AFileOfMoreThanFiveHundredLinesKeepsFiveHundred)
{
    use_index(numbered_lines("слово", 510));
    // Of 510 lines only the first 500 are kept; entry 499 holding the 500th line shows that the
    // last ten are the ones dropped.
    EXPECT_EQ(form->IndexCount, 500);
    EXPECT_EQ(keyword(499), cp("слово 499"));
}

TEST_F(IndexSearch, TypingSelectsTheFirstKeywordThatBeginsWithTheText)
{
    use_index({
        "Apple s1b0.txt 0",
        "apricot s1b1.txt 0",
        "Ab s1b2.txt 0",
        "Abcdef s1b3.txt 0",
        "Абрикос s2b0.txt 0",
        "абрикос s2b1.txt 0",
    });
    struct Case {
        const char* typed;
        const char* search_text;
        int selected;
    };
    // The text must be a prefix of the keyword: "abc" skips "Ab" as too short and lands on
    // "Abcdef", entry 3. Latin letters compare without case, Cyrillic ones with it, and a
    // character that would leave no match is not added, so "apx" stays "ap".
    const Case cases[] = {
        { "ap", "ap", 0 }, // Apple and apricot both fit: the first in the file
        { "apr", "apr", 1 },
        { "APR", "APR", 1 }, // Latin letters in any case
        { "ab", "ab", 2 },
        { "abc", "abc", 3 }, // "Ab" is shorter than the text
        { "А", "А", 4 },
        { "а", "а", 5 }, // Cyrillic case is kept
        { "apx", "ap", 0 }, // x fits nothing and is dropped
        { "apricotX", "apricot", 1 },
        { "q", "", 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        // Opening the overlay again clears the previous case's text, so each row searches from
        // scratch.
        open_overlay();
        type(row.typed);
        EXPECT_EQ(form->SearchText, cp(row.search_text));
        EXPECT_EQ(form->IndexSel, row.selected);
        // Six entries fit in the fifteen rows, so the list never moves.
        EXPECT_EQ(form->IndexTop, 0);
        EXPECT_TRUE(form->IndexMode);
    }
}

TEST_F(IndexSearch, TheEntryTypedToIsRedOnOneOfTheFifteenRows)
{
    use_index(numbered_lines("entry", 20));
    struct Case {
        const char* typed;
        int top; // the entry on the first row
    };
    // Fifteen rows fit: an entry past the fifteenth moves the top to selected − 14, so entry 19
    // gives top 5.
    const Case cases[] = {
        { "entry 14", 0 }, // the fifteenth row
        { "entry 15", 1 }, // one past it: the list moves by one
        { "entry 16", 2 },
        { "entry 19", 5 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        open_overlay();
        type(row.typed);
        // One frame draws the overlay before the rows are read.
        tick_at(795, 100);
        // substr(6) drops "entry " and leaves the number, as "15" from "entry 15".
        int const selected = std::stoi(std::string(row.typed).substr(6));
        ASSERT_EQ(form->IndexSel, selected);
        EXPECT_EQ(form->IndexTop, row.top);
        // Only the row where top + i equals the selection is red; for entry 16 with top 2 that is
        // row 14.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(row_stroke(i), row.top + i == selected ? SelectedRed : KeywordBlue) << "row " << i;
    }
}

TEST_F(IndexSearch, ACharacterThatFitsNothingLeavesTheSelection)
{
    use_index(twenty_entries());
    open_overlay();
    // Only entry 17 begins with z; the top becomes 17 − 14 = 3 so that it shows on the last row.
    type("z");
    ASSERT_EQ(form->IndexSel, 17);
    ASSERT_EQ(form->IndexTop, 3);
    // "zq" fits nothing, so q is dropped and nothing else changes.
    type("q");
    EXPECT_EQ(form->SearchText, "z");
    EXPECT_EQ(form->IndexSel, 17);
    EXPECT_EQ(form->IndexTop, 3);
}

TEST_F(IndexSearch, BackspaceShortensTheTextOrStartsOver)
{
    use_index(twenty_entries());
    open_overlay();
    type("ze");
    // Backspace searches again with the shorter text, and "z" still selects entry 17.
    form->FormKeyDown(KeyCode::Back);
    EXPECT_EQ(form->SearchText, "z");
    EXPECT_EQ(form->IndexSel, 17);
    EXPECT_EQ(form->IndexTop, 3);
    // On one character: empty text, entry 0, the list stays where it was.
    form->FormKeyDown(KeyCode::Back);
    EXPECT_TRUE(form->SearchText.empty());
    EXPECT_EQ(form->IndexSel, 0);
    EXPECT_EQ(form->IndexTop, 3);
}

TEST_F(IndexSearch, TheCaretStandsAfterTheTextAndShowsFourteenFramesInThirty)
{
    constexpr Pixel OverlayPaper = platform::rgb(236, 207, 138);
    use_index(twenty_entries());
    open_overlay();
    type("en");
    // The caret stands at x 25 plus the drawn width of the text.
    int const caret_x = 25 + caption_font.text_width("en");
    int shown_frames = 0;
    // Ninety frames are three periods of 30.
    for (int frame = 0; frame < 90; ++frame) {
        tick_at(795, 100);
        SCOPED_TRACE(::testing::Message() << "frame " << form->SceneTicks);
        // Blue from the 16th frame of every 30 to the 29th, in the paper's colour before.
        bool const shown = form->SceneTicks % 30 >= 16;
        shown_frames += shown ? 1 : 0;
        for (int y : { 135, 141, 147 })
            EXPECT_EQ(back_pixel(caret_x, y), shown ? KeywordBlue : OverlayPaper) << "y " << y;
        // y 148 is never blue, so the caret ends at y 147.
        EXPECT_NE(back_pixel(caret_x, 148), KeywordBlue);
        // One caret: none left where it stood before the text was typed.
        EXPECT_NE(back_pixel(25, 135), KeywordBlue);
    }
    // Frames 16 to 29 of each 30 are 14 shown frames; three periods give 42.
    EXPECT_EQ(shown_frames, 42);
}

TEST_F(IndexSearch, UpAndDownStopAtTheEndsAndKeepTheSelectionShown)
{
    use_index(twenty_entries());
    open_overlay();
    struct Step {
        KeyCode key;
        int repeat;
        int selected;
        int top;
    };
    // Down past the fifteenth row moves the top to selected − 14 and stops at entry 19 with top 5;
    // Up within the shown rows leaves the top at 5 until the selection passes above it, and then
    // the top follows it to 4.
    const Step steps[] = {
        { KeyCode::Up, 1, 0, 0 }, // already at the first entry
        { KeyCode::Down, 14, 14, 0 }, // the last of the fifteen rows
        { KeyCode::Down, 1, 15, 1 }, // the list follows
        { KeyCode::Down, 10, 19, 5 }, // stops at the last entry
        { KeyCode::Up, 5, 14, 5 },
        { KeyCode::Up, 10, 4, 4 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << (step.key == KeyCode::Up ? "up " : "down ") << step.repeat);
        for (int i = 0; i < step.repeat; ++i)
            form->FormKeyDown(step.key);
        EXPECT_EQ(form->IndexSel, step.selected);
        EXPECT_EQ(form->IndexTop, step.top);
        // Each move copies the selected keyword into the search text.
        EXPECT_EQ(form->SearchText, keyword(step.selected));
        // The arrows move the selection, not the topic list behind the overlay.
        EXPECT_EQ(form->TopicScroll, 0);
    }
}

TEST_F(IndexSearch, TheListArrowsMoveTheSelectionWhileTheOverlayIsShown)
{
    use_index(twenty_entries());
    open_overlay();
    // Held on the down arrow: one entry every frame, and one more at the release.
    pointer.at = { 33, 530 };
    form->PaintBox1MouseDown(platform::Button::Left, 33, 530);
    for (int i = 0; i < 3; ++i)
        form->Timer1Timer();
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    // Three ticks and the release move the selection from 0 to 4.
    EXPECT_EQ(form->IndexSel, 4);
    // The up arrow above it moves one entry back and copies that keyword.
    click_at(33, 500);
    EXPECT_EQ(form->IndexSel, 3);
    EXPECT_EQ(form->SearchText, keyword(3));
    EXPECT_EQ(form->TopicScroll, 0);
}

TEST_F(IndexSearch, AShortIndexDrawsAndAnswersOnlyItsRows)
{
    use_index({ "один s1b0.txt 0", "два s1b0.txt 0", "три s1b0.txt 0" });
    open_overlay();
    // Only three rows are drawn; the fourth keeps the colour of slot 19.
    EXPECT_EQ(row_stroke(0), SelectedRed);
    EXPECT_EQ(row_stroke(1), KeywordBlue);
    EXPECT_EQ(row_stroke(2), KeywordBlue);
    EXPECT_EQ(row_stroke(3), test::slot_color(19));

    click_at(30, 167 + 19 * 3 + 5); // where a fourth row would be
    // The selection and the empty text are unchanged.
    EXPECT_EQ(form->IndexSel, 0);
    EXPECT_TRUE(form->SearchText.empty());

    click_at(30, 167 + 19 * 2 + 5);
    // A click on a row selects it and copies its keyword into the search text.
    EXPECT_EQ(form->IndexSel, 2);
    EXPECT_EQ(form->SearchText, cp("три"));
    EXPECT_EQ(row_stroke(2), SelectedRed);
    EXPECT_EQ(row_stroke(0), KeywordBlue);
    // A click selects; it opens nothing.
    EXPECT_TRUE(form->IndexMode);
    EXPECT_EQ(form->NextScene, 3);
    EXPECT_EQ(form->LinkAction, LinkKind::None);

    // Just right of the keyword ("два" is 18 pixels wide from x 25).
    click_at(43, 167 + 19 * 1 + 5);
    // x 43 is the first pixel past the 18-pixel keyword, so the click misses row 1; x 42 is its
    // last pixel and hits.
    EXPECT_EQ(form->IndexSel, 2);
    click_at(42, 167 + 19 * 1 + 5);
    EXPECT_EQ(form->IndexSel, 1);
}

TEST_F(IndexSearch, EnterOpensTheEntrysPageInItsChapter)
{
    struct Case {
        const char* line;
        int scene;
        int topic;
        int page;
    };
    const Case cases[] = {
        { "Головная боль s15b0.txt 30", 15, 0, 1 }, { "Кишечник s15b11.txt 0", 15, 11, 0 },
        { "Пластический s3B2.txt 55", 3, 2, 2 }, // the chapter already shown
    };
    write_page("s15b0.txt", numbered_lines("головная", 60));
    write_page("s15b11.txt", numbered_lines("кишечник", 60));
    write_page("s3b2.txt", numbered_lines("пластический", 60));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        // The entry under test is second, so one Down selects it.
        use_index({ "Первое s1b0.txt 0", row.line });
        // Each case starts again from chapter 3.
        enter(3);
        // A non-zero scroll shows that opening an entry resets it.
        form->TopicScroll = 5;
        open_overlay();
        form->FormKeyDown(KeyCode::Down);
        form->FormKeyDown(KeyCode::Return);
        EXPECT_EQ(form->CurScene, row.scene);
        EXPECT_EQ(form->CurTopic, row.topic);
        EXPECT_EQ(form->CurPage, row.page);
        // 59 is the index of the last of each file's 60 lines.
        EXPECT_EQ(form->LastLine, 59);
        EXPECT_FALSE(form->IndexMode);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        EXPECT_EQ(form->ViewMode, View::Page);
        EXPECT_EQ(form->TopicSlide, -5);
        EXPECT_EQ(form->TopicScroll, 0);
        EXPECT_EQ(form->TopicStates[static_cast<std::size_t>(row.topic)], 8);
        // A further frame does not load the chapter's first page over it.
        tick_at(795, 100);
        EXPECT_EQ(form->CurTopic, row.topic);
        EXPECT_EQ(form->CurPage, row.page);
    }
    // The last case read s3b2.txt, so the page text holds that file's first line.
    EXPECT_EQ(form->PageLines[0], cp("пластический 0"));
}

TEST_F(IndexSearch, EnterOnAMalformedEntryDoesNothing)
{
    // Each line lacks or spoils one part that Enter needs: the target, a numeric line, an accepted
    // chapter (99 and 0 are refused), the b, the extension or the line number.
    std::vector<std::string> const lines = {
        "без цели",
        "не число s15b0.txt abc",
        "чужая глава s99b0.txt 0",
        "нулевая глава s0b0.txt 0",
        "без буквы s15.txt 0",
        "без точки s15b0 0",
        "без строки s15b0.txt",
        "",
    };
    use_index(lines);
    // Malformed lines are still loaded as entries; only opening them fails.
    ASSERT_EQ(form->IndexCount, static_cast<int>(lines.size()));
    for (int k = 0; k < form->IndexCount; ++k) {
        SCOPED_TRACE(lines[static_cast<std::size_t>(k)]);
        open_overlay();
        // Selects entry k directly rather than by typing.
        form->IndexSel = k;
        form->FormKeyDown(KeyCode::Return);
        // Scene, topic, overlay and link state are all left as they were.
        EXPECT_EQ(form->CurScene, 3);
        EXPECT_EQ(form->NextScene, 3);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        EXPECT_TRUE(form->IndexMode);
        EXPECT_EQ(form->CurTopic, 0);
    }
}

TEST_F(IndexSearch, AnEmptyIndexTakesNoTextAndOpensNothing)
{
    test::remove_text_file("Search.hl");
    form->LoadIndexFile();
    ASSERT_EQ(form->IndexCount, 0);
    open_overlay();
    type("абв");
    // With no entries nothing fits, so no character is kept.
    EXPECT_TRUE(form->SearchText.empty());
    EXPECT_EQ(form->IndexSel, 0);
    form->FormKeyDown(KeyCode::Down);
    form->FormKeyDown(KeyCode::Up);
    EXPECT_EQ(form->IndexSel, 0);
    form->FormKeyDown(KeyCode::Return);
    EXPECT_EQ(form->CurScene, 3);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
    // No row is drawn.
    EXPECT_EQ(row_stroke(0), test::slot_color(19));
}

TEST_F(IndexSearch, OpeningTheOverlayAgainStartsAFreshSearch)
{
    use_index(twenty_entries());
    open_overlay();
    type("z");
    // Esc closes the overlay but keeps the search text and the selection.
    form->FormKeyDown(KeyCode::Escape);
    EXPECT_FALSE(form->IndexMode);
    EXPECT_EQ(form->CurScene, 3);
    EXPECT_EQ(form->SearchText, "z");
    EXPECT_EQ(form->IndexSel, 17);
    // Opening it again clears both and returns the list to the top.
    open_overlay();
    EXPECT_TRUE(form->SearchText.empty());
    EXPECT_EQ(form->IndexSel, 0);
    EXPECT_EQ(form->IndexTop, 0);
    // The atlas button closes it on the way out.
    click_at(150, 570);
    EXPECT_FALSE(form->IndexMode);
    // The atlas button both closes the overlay and schedules the atlas scene.
    EXPECT_EQ(form->NextScene, SceneAtlas);
}

}
