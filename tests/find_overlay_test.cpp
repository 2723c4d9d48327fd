// The full-text search overlay on a search service that answers what the test
// says: where F3 and Ctrl+F open it, typing, the results drawn, opening a
// result's page with its words marked, Esc, and a search still being prepared.

#include "support/form_fixture.h"

#include <string>
#include <vector>

namespace {

using platform::KeyCode;
using platform::Pixel;

// Colours the overlay tests look for: the title of a result that is not selected, the title of the
// selected result, and the brush drawn behind a found word.
constexpr Pixel TitleBlue = platform::rgb(0, 0, 255);
constexpr Pixel SelectedRed = platform::rgb(255, 0, 0);
constexpr Pixel MarkerBrush = platform::rgb(255, 196, 70);
// The overlay lies on the page area; its first result's title is written at
// 232, 223 and the next 35 pixels lower.
constexpr int FirstTitleTop = 223;
// A row's title band starts at FirstTitleTop + HitPitch × row, so row 1 starts at 223 + 35 = 258,
// and title_row_has scans y 258..270.
constexpr int HitPitch = 35;

// Each test starts with a 60-line page for scene 4, topic 2, and a search service that is ready
// and already holds a two-hit answer. Any test can change that state before it enters a scene.
class FindOverlayTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back("line " + std::to_string(i));
        // "neck" starts at character 4 of this line and ends before 8, which matches the { 4, 8 }
        // range of the first hit below.
        lines[32] = "the neck is stroked downward";
        write_page("s4b2.txt", lines);
        load();
        // When the state is Ready, a query is answered at once. ResultsComeOnceTheSearchIsReady
        // switches it to Preparing to test the delay.
        text_search.search_state = platform::SearchState::Ready;
        // The tests show that the first three numbers of a hit are its scene, topic and line:
        // opening the first hit lands on scene 4, topic 2, and clicking the second lands on scene
        // 3, topic 0.
        text_search.answer.hits = {
            { 4, 2, 32, cp("the neck is stroked downward"), { { 4, 8 } } },
            { 3, 0, 0, cp("line 0"), {} },
        };
        // The status string expected in the typing test carries this count of 2.
        text_search.answer.total_pages = 2;
    }

    void key(KeyCode code) { form->FormKeyDown(code); }
    // For each byte of the converted text, a key-down comes before the KeyPress, so the form gets
    // the same pair of events a real keystroke would send.
    void type(std::string_view utf8)
    {
        for (char c : cp(utf8)) {
            form->FormKeyDown(KeyCode::A);
            form->FormKeyPress(static_cast<std::uint8_t>(c));
        }
    }
    // Runs 25 frames with the pointer parked at one fixed point, so that a scene that was entered
    // or a page that was opened has finished changing before anything is checked.
    void settle()
    {
        for (int i = 0; i < 25; ++i)
            tick_at(795, 100);
    }
    // Whether any pixel of a title row's band has the colour.
    bool title_row_has(int row, Pixel color) const
    {
        // The band is 13 pixels high and spans x 232..599.
        int const top = FirstTitleTop + HitPitch * row;
        for (int y = top; y < top + 13; ++y)
            for (int x = 232; x < 600; ++x)
                if (back_pixel(x, y) == color)
                    return true;
        return false;
    }
    // Scans the half-open rectangle, so right and bottom are excluded.
    bool area_has(platform::Rect area, Pixel color) const
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (back_pixel(x, y) == color)
                    return true;
        return false;
    }
};

TEST_F(FindOverlayTest, OpensByF3OrCtrlFOnlyInTheMenuAndOnChapterPages)
{
    struct Case {
        const char* where;
        int scene;
        KeyCode key;
        bool opens;
    };
    // Each row pairs a scene with a key. Scenes 100 and 101 never open the overlay, and key code
    // 115 never opens it either.
    const Case cases[] = {
        { "main menu, F3", 0, KeyCode::F3, true },
        { "chapter, Ctrl+F", 4, KeyCode::Find, true },
        { "chapter, F3", 4, KeyCode::F3, true },
        { "atlas", 100, KeyCode::F3, false },
        { "exit screen", 101, KeyCode::Find, false },
        { "main menu, F4", 0, static_cast<KeyCode>(115), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        enter(c.scene);
        settle();
        key(c.key);
        EXPECT_EQ(form->Find.open, c.opens);
        // Closing the overlay here means the next row starts with it shut, whichever scene that
        // row enters.
        if (form->Find.open)
            key(KeyCode::Escape);
    }
}

TEST_F(FindOverlayTest, NotOpenedInAPictureViewAndReplacesTheIndex)
{
    enter(4);
    settle();
    // The view mode is set by hand. It is put back to Page afterwards so the index button can be
    // used.
    form->ViewMode = View::Picture;
    key(KeyCode::F3);
    EXPECT_FALSE(form->Find.open);
    form->ViewMode = View::Page;

    click_at(113, 570); // the index button
    ASSERT_TRUE(form->IndexMode);
    // Opening the overlay turns index mode off instead of stacking the two.
    key(KeyCode::F3);
    EXPECT_TRUE(form->Find.open);
    EXPECT_FALSE(form->IndexMode);
}

TEST_F(FindOverlayTest, EveryTypedCharacterSearchesAndTheResultsAreDrawn)
{
    enter(4);
    settle();
    key(KeyCode::F3);
    type("ne");
    // Backspace also queries, so typing "ne", erasing a letter and typing "e" gives the four
    // queries n, ne, n, ne.
    key(KeyCode::Back);
    type("e");
    std::vector<std::string> const expected = { "n", "ne", "n", "ne" };
    // Only the last four queries are compared, because entering the scene may already have sent
    // others.
    std::vector<std::string> asked(text_search.queries.end() - 4, text_search.queries.end());
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(form->Find.text, "ne");
    // One frame draws the answer that typing received.
    tick_at(795, 100);
    // The first result selected (red), the second blue; its found word on the marker.
    EXPECT_TRUE(title_row_has(0, SelectedRed));
    EXPECT_FALSE(title_row_has(0, TitleBlue));
    EXPECT_TRUE(title_row_has(1, TitleBlue));
    // This band is the line under the first title, y 239..251, where the hit's text is drawn.
    EXPECT_TRUE(area_has({ 232, FirstTitleTop + 16, 700, FirstTitleTop + 29 }, MarkerBrush));
    EXPECT_EQ(form->Find.status, cp("Найдено страниц: 2"));

    key(KeyCode::Down);
    EXPECT_EQ(form->Find.selected, 1);
    EXPECT_TRUE(title_row_has(1, SelectedRed));
    EXPECT_TRUE(title_row_has(0, TitleBlue));
    // With two hits the selection stops at index 1; Up brings it back to 0.
    key(KeyCode::Down); // the last stays selected
    EXPECT_EQ(form->Find.selected, 1);
    key(KeyCode::Up);
    EXPECT_EQ(form->Find.selected, 0);
}

TEST_F(FindOverlayTest, EnterOpensTheHitsPageWithItsWordsMarkedUntilThePageTurns)
{
    enter(0);
    settle();
    key(KeyCode::F3);
    type("neck");
    // Return opens the selected hit even from the main menu (scene 0), and it switches to the
    // hit's scene.
    key(KeyCode::Return);
    settle();
    EXPECT_FALSE(form->Find.open);
    EXPECT_EQ(form->CurScene, 4);
    EXPECT_EQ(form->CurTopic, 2);
    EXPECT_EQ(form->CurPage, 1); // line 32 is on the second page
    EXPECT_EQ(form->Find.marks, "neck");
    // The page's line 32 (the eighth of page 2) shows "neck" on the marker.
    int const y = 133 + 25 + 15 * 7;
    EXPECT_TRUE(area_has({ 232, y, 700, y + 13 }, MarkerBrush));

    // Turning the page clears the marks. Turning back redraws the same page without the marker.
    key(KeyCode::Right);
    settle();
    EXPECT_TRUE(form->Find.marks.empty());
    key(KeyCode::Left);
    settle();
    EXPECT_FALSE(area_has({ 232, y, 700, y + 13 }, MarkerBrush));
}

TEST_F(FindOverlayTest, EscClosesAndLeavesTheScreenAsItWas)
{
    enter(4);
    settle();
    // The back buffer is copied before the overlay is opened, so it can be compared after Esc.
    std::vector<Pixel> before(form->Image1.pixels().begin(), form->Image1.pixels().end());
    key(KeyCode::F3);
    type("neck");
    settle();
    EXPECT_TRUE(area_has({ 232, FirstTitleTop, 700, FirstTitleTop + 13 }, SelectedRed));
    key(KeyCode::Escape);
    settle();
    EXPECT_FALSE(form->Find.open);
    EXPECT_EQ(form->CurScene, 4);
    // Above the status line (whose title scrolls on meanwhile) nothing changed.
    std::vector<Pixel> after(form->Image1.pixels().begin(), form->Image1.pixels().end());
    int differing = 0;
    // For an 800×600 buffer, 480000 / 600 × 545 = 436000 pixels, which covers rows 0..544.
    for (std::size_t i = 0; i < before.size() / 600 * 545; ++i)
        differing += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(FindOverlayTest, ResultsComeOnceTheSearchIsReady)
{
    // While the search is still being prepared, typing shows a status and gets no hits.
    text_search.search_state = platform::SearchState::Preparing;
    enter(0);
    settle();
    key(KeyCode::F3);
    type("neck");
    EXPECT_EQ(form->Find.status, cp("Подготовка поиска…"));
    EXPECT_TRUE(form->Find.results.hits.empty());
    text_search.search_state = platform::SearchState::Ready;
    // Two frames pass after the search becomes ready, and by then the pending query's hits have
    // been received and drawn.
    tick_at(795, 100);
    tick_at(795, 100);
    EXPECT_EQ(form->Find.results.hits.size(), 2u);
    EXPECT_TRUE(title_row_has(0, SelectedRed));
}

TEST_F(FindOverlayTest, NothingFoundOffersTheSuggestionWhichEnterSearches)
{
    // The answer is emptied: no hits, only a suggestion.
    text_search.answer = {};
    text_search.answer.suggestion = "neck";
    enter(4);
    settle();
    int const scene = form->CurScene;
    key(KeyCode::F3);
    type("nekc ");
    tick_at(795, 100);
    EXPECT_EQ(form->Find.status, cp("Ничего не найдено"));
    // With nothing found, Return sends the suggestion as the new query instead of opening a page,
    // and the overlay stays open on the same scene.
    key(KeyCode::Return);
    EXPECT_TRUE(form->Find.open);
    EXPECT_EQ(form->Find.text, "neck");
    EXPECT_EQ(text_search.queries.back(), "neck");
    EXPECT_EQ(form->CurScene, scene);
}

TEST_F(FindOverlayTest, AClickOnAResultOpensItsPageAndTheMenuUnderTheOverlayIsOutOfReach)
{
    enter(0);
    settle();
    key(KeyCode::F3);
    type("neck");
    tick_at(795, 100);
    // The second result, hovered, is selected; clicked, its page opens.
    tick_at(400, FirstTitleTop + HitPitch + 5);
    EXPECT_EQ(form->Find.selected, 1);
    EXPECT_EQ(form->NextScene, 0);
    click_at(400, FirstTitleTop + HitPitch + 5);
    settle();
    EXPECT_EQ(form->CurScene, 3);
    EXPECT_EQ(form->CurTopic, 0);
}

}
