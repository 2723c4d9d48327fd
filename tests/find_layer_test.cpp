// The full-text search layer on a search service that answers what the test
// says, driven as the reader drives it: events into the form's event sink
// (moves, presses, clicks, keys, the wheel), frames by the frame timer, then
// the screen and the page shown checked.

#include "app/form_events.h"
#include "platform/gfx/bmp.h"
#include "support/form_fixture.h"
#include "support/text_lines.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::KeyCode;
using platform::KeyMods;
using platform::Pixel;

constexpr Pixel TitleBlue = platform::rgb(0, 0, 255);
constexpr Pixel SelectedRed = platform::rgb(255, 0, 0);
constexpr Pixel MarkerBrush = platform::rgb(255, 196, 70);
// The layer lies on the page area; its first result's title is written at
// 232, 223 and the next 35 pixels lower; the search line is at y 141 to 161.
constexpr int FirstTitleTop = 223;
constexpr int HitPitch = 35;
constexpr int SearchLineY = 150;
// A page line's screen row: the page area's top, the text's top, 15 pixels a line.
constexpr int page_line_y(int line_on_page)
{
    return 133 + 25 + 15 * line_on_page;
}

int title_y(int row)
{
    return FirstTitleTop + HitPitch * row + 5;
}

class FindLayerTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back("line " + std::to_string(i));
        lines[32] = "the neck is stroked downward";
        lines[57] = "the neck again";
        write_page("s4b2.txt", lines);
        load();
        events = std::make_unique<FormEvents>(*form, media, front_surface, front_damage);
        text_search.search_state = platform::SearchState::Ready;
        text_search.answer.hits = {
            { 4, 2, 32, cp("the neck is stroked downward"), { { 4, 8 } } },
            { 3, 0, 0, cp("line 0"), {} },
        };
        text_search.answer.total_pages = 2;
    }

    // The reader's input, through the event sink as the event loop hands it on.
    void key(KeyCode code, KeyMods mods = KeyMods::None)
    {
        events->key_down(code, mods);
        if (auto const character = platform::control_character(code))
            events->key_press(*character);
    }
    void type(std::string_view utf8)
    {
        for (char c : cp(utf8)) {
            events->key_down(KeyCode::A, KeyMods::None);
            events->key_press(static_cast<std::uint8_t>(c));
        }
    }
    void move_to(int x, int y)
    {
        pointer.at = { x, y };
        events->mouse_move({ x, y });
    }
    void press_at(int x, int y)
    {
        move_to(x, y);
        events->mouse_down(platform::Button::Left, { x, y });
    }
    void release()
    {
        events->click();
        events->mouse_up(platform::Button::Left, pointer.at);
    }
    void click(int x, int y)
    {
        press_at(x, y);
        release();
    }
    // The second press of a double click brings its click before its mouse down, and its release no click.
    void double_click(int x, int y)
    {
        click(x, y);
        events->click();
        events->mouse_down(platform::Button::Left, { x, y });
        events->mouse_up(platform::Button::Left, { x, y });
    }
    void frames(int n = 25)
    {
        for (int i = 0; i < n; ++i)
            events->frame_timer();
    }
    void open_search_in(int scene)
    {
        enter(scene);
        frames();
        key(KeyCode::F3);
        ASSERT_TRUE(form->Find.is_open());
    }

    // Whether any pixel of a title row's band has the colour.
    bool title_row_has(int row, Pixel color) const
    {
        int const top = FirstTitleTop + HitPitch * row;
        return area_has({ 232, top, 600, top + 13 }, color);
    }
    bool area_has(platform::Rect area, Pixel color) const
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (back_pixel(x, y) == color)
                    return true;
        return false;
    }
    bool page_line_marked(int line_on_page) const
    {
        int const y = page_line_y(line_on_page);
        return area_has({ 232, y, 700, y + 13 }, MarkerBrush);
    }
    void write_picture(const std::string& name)
    {
        std::filesystem::path const path = std::filesystem::path(test::data_folder()) / "graph" / name;
        std::vector<std::uint8_t> const bytes = platform::encode_bmp(platform::Bitmap(40, 30));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        written_pictures.push_back(path);
    }
    void TearDown() override
    {
        for (const auto& path : written_pictures)
            std::filesystem::remove(path);
        FormFixture::TearDown();
    }

    std::unique_ptr<FormEvents> events;
    std::vector<std::filesystem::path> written_pictures;
};

TEST_F(FindLayerTest, OpensByF3OrCtrlFOnlyInTheMenuAndOnChapterPages)
{
    struct Case {
        const char* where;
        int scene;
        KeyCode key;
        bool opens;
    };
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
        frames();
        key(c.key);
        EXPECT_EQ(form->Find.is_open(), c.opens);
        if (form->Find.is_open())
            key(KeyCode::Escape);
    }
}

TEST_F(FindLayerTest, NotOpenedInAPictureViewAndReplacesTheIndex)
{
    enter(4);
    frames();
    form->ViewMode = View::Picture;
    key(KeyCode::F3);
    EXPECT_FALSE(form->Find.is_open());
    form->ViewMode = View::Page;

    click(113, 570); // the index button
    ASSERT_TRUE(form->IndexMode);
    key(KeyCode::F3);
    EXPECT_TRUE(form->Find.is_open());
    EXPECT_FALSE(form->IndexMode);
}

TEST_F(FindLayerTest, EveryTypedCharacterSearchesAndTheResultsAreDrawn)
{
    open_search_in(4);
    type("ne");
    key(KeyCode::Back);
    type("e");
    std::vector<std::string> const expected = { "n", "ne", "n", "ne" };
    std::vector<std::string> asked(text_search.queries.end() - 4, text_search.queries.end());
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(form->Find.text(), "ne");
    frames(1);
    // The first result selected (red), the second blue; its found word on the marker.
    EXPECT_TRUE(title_row_has(0, SelectedRed));
    EXPECT_FALSE(title_row_has(0, TitleBlue));
    EXPECT_TRUE(title_row_has(1, TitleBlue));
    EXPECT_TRUE(area_has({ 232, FirstTitleTop + 16, 700, FirstTitleTop + 29 }, MarkerBrush));

    key(KeyCode::Down);
    EXPECT_EQ(form->Find.selected(), 1);
    EXPECT_TRUE(title_row_has(1, SelectedRed));
    EXPECT_TRUE(title_row_has(0, TitleBlue));
    key(KeyCode::Down); // the last stays selected
    EXPECT_EQ(form->Find.selected(), 1);
    key(KeyCode::Up);
    EXPECT_EQ(form->Find.selected(), 0);
}

TEST_F(FindLayerTest, EnterOpensTheHitsPageWithItsWordsMarkedOnEveryPageOfThatFile)
{
    open_search_in(0);
    type("neck");
    key(KeyCode::Return);
    frames();
    EXPECT_FALSE(form->Find.is_open());
    EXPECT_EQ(form->CurScene, 4);
    EXPECT_EQ(form->CurTopic, 2);
    EXPECT_EQ(form->CurPage, 1); // line 32 is on the second page
    EXPECT_EQ(form->PageMarks, "neck");
    // Line 32, the eighth of page 2, shows "neck" on the marker.
    EXPECT_TRUE(page_line_marked(7));

    // A page turn keeps the marks of the page file: line 57 is the eighth of page 3.
    key(KeyCode::Right);
    frames();
    EXPECT_EQ(form->CurPage, 2);
    EXPECT_TRUE(page_line_marked(7));
    key(KeyCode::Left);
    frames();
    EXPECT_TRUE(page_line_marked(7));

    // Another sub-topic shows none.
    write_page("s4b0.txt", { "the neck" });
    click(100, 123 + 20); // the list's first row
    frames();
    EXPECT_EQ(form->CurTopic, 0);
    EXPECT_TRUE(form->PageMarks.empty());
    EXPECT_FALSE(page_line_marked(0));
}

TEST_F(FindLayerTest, EscClosesAndLeavesTheScreenAsItWas)
{
    enter(4);
    frames();
    std::vector<Pixel> before(form->Image1.pixels().begin(), form->Image1.pixels().end());
    key(KeyCode::F3);
    type("neck");
    frames();
    EXPECT_TRUE(area_has({ 232, FirstTitleTop, 700, FirstTitleTop + 13 }, SelectedRed));
    key(KeyCode::Escape);
    frames();
    EXPECT_FALSE(form->Find.is_open());
    EXPECT_EQ(form->CurScene, 4);
    // Above the status line (whose title scrolls on meanwhile) nothing changed.
    std::vector<Pixel> after(form->Image1.pixels().begin(), form->Image1.pixels().end());
    int differing = 0;
    for (std::size_t i = 0; i < before.size() / 600 * 545; ++i)
        differing += before[i] != after[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(FindLayerTest, ResultsComeOnceTheSearchIsReady)
{
    text_search.search_state = platform::SearchState::Preparing;
    open_search_in(0);
    type("neck");
    EXPECT_TRUE(form->Find.results().hits.empty());
    text_search.search_state = platform::SearchState::Ready;
    frames(2);
    EXPECT_EQ(form->Find.results().hits.size(), 2u);
    EXPECT_TRUE(title_row_has(0, SelectedRed));
}

TEST_F(FindLayerTest, NothingFoundOffersTheSuggestionWhichEnterSearches)
{
    text_search.answer = {};
    text_search.answer.suggestion = "neck";
    open_search_in(4);
    type("nekc ");
    frames(1);
    key(KeyCode::Return);
    EXPECT_TRUE(form->Find.is_open());
    EXPECT_EQ(form->Find.text(), "neck");
    EXPECT_EQ(text_search.queries.back(), "neck");
    EXPECT_EQ(form->CurScene, 4);
}

// The suggested spelling is worked out on the search's worker: it comes a
// little after the answer, and the layer shows it then.
TEST_F(FindLayerTest, ASuggestionThatComesAfterTheAnswerIsShown)
{
    text_search.answer = {};
    open_search_in(4);
    type("nekc ");
    frames(1);
    EXPECT_TRUE(form->Find.results().suggestion.empty());
    std::size_t const asked = text_search.queries.size();
    frames(3);
    EXPECT_EQ(text_search.queries.size(), asked) << "the query ran again with nothing new";
    text_search.answer.suggestion = "neck";
    text_search.arrived = true;
    frames(1);
    EXPECT_EQ(form->Find.results().suggestion, "neck");
    EXPECT_EQ(text_search.queries.back(), cp("nekc "));
    key(KeyCode::Return);
    EXPECT_EQ(form->Find.text(), "neck");
}

// A found page whose file was emptied, removed or edited since it was
// indexed is not opened: the reader is told, and the results come back once
// the search has read the pages again.
TEST_F(FindLayerTest, AFoundPageThatChangedIsSaidToHaveChanged)
{
    open_search_in(0);
    type("neck");
    text_search.changed_pages = { { 4, 2 } };
    key(KeyCode::Return);
    frames(2);
    EXPECT_TRUE(form->Find.is_open());
    EXPECT_EQ(form->CurScene, 0);
    EXPECT_EQ(form->Find.status_text(), cp("страница изменилась, поиск обновляется"));
    EXPECT_TRUE(form->Find.results().hits.empty());

    text_search.changed_pages.clear();
    text_search.search_state = platform::SearchState::Ready;
    frames(2);
    EXPECT_EQ(form->Find.results().hits.size(), 2u);
    key(KeyCode::Return);
    frames();
    EXPECT_FALSE(form->Find.is_open());
    EXPECT_EQ(form->CurScene, 4);
}

// A result found from another chapter opens its own page, by the mouse as
// by Enter, from a chapter and from the main menu, with the sub-topic's row
// brought into the list's view.
TEST_F(FindLayerTest, AClickedResultOpensItsPageFromAnyScene)
{
    write_page("s15b10.txt", test::numbered_lines("строка", 60));
    text_search.answer.hits = { { 15, 10, 40, cp("строка 40"), {} } };
    text_search.answer.total_pages = 1;
    struct Case {
        const char* name;
        int scene;
        bool by_mouse;
    };
    const Case cases[] = {
        { "chapter 2, click", 2, true },
        { "chapter 2, Enter", 2, false },
        { "main menu, click", 0, true },
        { "main menu, Enter", 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_search_in(c.scene);
        type("строка");
        frames(1);
        if (c.by_mouse)
            click(400, title_y(0));
        else
            key(KeyCode::Return);
        frames();
        EXPECT_FALSE(form->Find.is_open());
        EXPECT_EQ(form->CurScene, 15);
        EXPECT_EQ(form->CurTopic, 10);
        EXPECT_EQ(form->CurPage, 1);
        EXPECT_EQ(form->TopicScroll, 10 * 50 + 123 + 45 - 471);
        EXPECT_EQ(form->TopicStates[10], content::RowSelected);
        EXPECT_EQ(form->ViewMode, View::Page);
    }
}

TEST_F(FindLayerTest, ALinkUnderThePointerWhenTheSearchOpensNeverFires)
{
    write_picture("pic.bmp");
    write_page("s3b0.txt", { "_B_pic.bmp_рисунок_ и текст" });
    enter(3);
    frames();
    ASSERT_EQ(form->LinkCount, 1);
    const HyperLink& link = form->Links[0];
    move_to(217 + link.Left + 2, 133 + link.Top + 2);
    frames(2);
    ASSERT_EQ(form->HoverLink, 0);
    key(KeyCode::Find);
    EXPECT_FALSE(form->HoverLink.has_value());
    click(400, SearchLineY);
    frames();
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_FALSE(form->CursorLocked);
    // One Esc closes the search; the chapter stays.
    key(KeyCode::Escape);
    frames();
    EXPECT_FALSE(form->Find.is_open());
    EXPECT_EQ(form->CurScene, 3);
}

TEST_F(FindLayerTest, APointerAtRestLeavesTheSelectionToTheKeys)
{
    open_search_in(4);
    text_search.answer.hits.push_back({ 4, 1, 0, cp("line 0"), {} });
    text_search.answer.hits.push_back({ 4, 3, 0, cp("line 0"), {} });
    move_to(400, title_y(2));
    type("neck");
    frames(3);
    EXPECT_EQ(form->Find.selected(), 0);
    key(KeyCode::Down);
    frames(3);
    EXPECT_EQ(form->Find.selected(), 1);
    key(KeyCode::End, KeyMods::Ctrl);
    frames(3);
    EXPECT_EQ(form->Find.selected(), 3);
    key(KeyCode::Home, KeyMods::Ctrl);
    frames(3);
    EXPECT_EQ(form->Find.selected(), 0);
    key(KeyCode::Return);
    frames();
    EXPECT_EQ(form->CurTopic, 2); // the first result, not the row under the pointer
    // A pointer that moves selects what it moves onto.
    open_search_in(4);
    move_to(400, title_y(2) + 1);
    frames(1);
    EXPECT_EQ(form->Find.selected(), 2);
}

// The press that opens a result, held or doubled, never reaches the page it
// opens, though a link lies under the pointer there.
TEST_F(FindLayerTest, ThePressThatOpensAResultStaysOffTheNewPage)
{
    write_picture("pic.bmp");
    std::vector<std::string> lines(10, "plain");
    // Under the first result's title row (y 228): the page's sixth line (y 233 to 246) is a link.
    lines[6] = "_B_pic.bmp_рисунок рисунок рисунок рисунок рисунок_";
    write_page("s5b1.txt", lines);
    text_search.answer.hits = { { 5, 1, 0, cp("plain"), {} } };
    int const y = page_line_y(6) + 3;
    for (bool doubled : { false, true }) {
        SCOPED_TRACE(doubled ? "double click" : "held press");
        open_search_in(4);
        type("plain");
        frames(1);
        press_at(300, y);
        frames(5); // held: nothing opens before the release
        EXPECT_TRUE(form->Find.is_open());
        release();
        if (doubled) {
            events->click();
            events->mouse_down(platform::Button::Left, { 300, y });
            frames(5);
            events->mouse_up(platform::Button::Left, { 300, y });
        }
        frames();
        EXPECT_EQ(form->CurScene, 5);
        EXPECT_EQ(form->CurTopic, 1);
        ASSERT_EQ(form->LinkCount, 1);
        EXPECT_EQ(form->ViewMode, View::Page);
        // The next press of its own opens the link.
        click(300, y);
        frames();
        EXPECT_EQ(form->ViewMode, View::Picture);
        key(KeyCode::Escape);
        frames();
    }
}

TEST_F(FindLayerTest, APressOutsideTheSearchClosesItAndReachesNothingElse)
{
    open_search_in(4);
    type("neck");
    frames(1);
    click(100, 123 + 50 + 20); // the sub-topic list's second row
    frames();
    EXPECT_FALSE(form->Find.is_open());
    EXPECT_EQ(form->CurTopic, 0);
    click(100, 123 + 50 + 20);
    frames();
    EXPECT_EQ(form->CurTopic, 1);
    EXPECT_EQ(form->TopicStates[1], content::RowSelected);
}

TEST_F(FindLayerTest, TheWheelScrollsTheResultsAndThePositionLineFollows)
{
    text_search.answer.hits.clear();
    for (int i = 0; i < 30; ++i)
        text_search.answer.hits.push_back({ 4, 2, i, cp("line"), {} });
    text_search.answer.total_pages = 30;
    open_search_in(0);
    type("line");
    frames(1);
    EXPECT_EQ(form->Find.position_text(), cp("1\xE2\x80\x93" "9 из 30"));
    events->mouse_wheel(-2);
    frames(1);
    EXPECT_EQ(form->Find.top(), 6);
    EXPECT_EQ(form->Find.position_text(), cp("7\xE2\x80\x93" "15 из 30"));
    events->mouse_wheel(-20);
    EXPECT_EQ(form->Find.top(), 21);
    events->mouse_wheel(50);
    EXPECT_EQ(form->Find.top(), 0);
    // The wheel leaves the scene alone: the menu has no list to scroll.
    EXPECT_EQ(form->CurScene, 0);
}

TEST_F(FindLayerTest, TheQueryLineEditsAtItsCaret)
{
    open_search_in(4);
    type("massage neck");
    key(KeyCode::Home);
    EXPECT_EQ(form->Find.caret(), 0u);
    key(KeyCode::Right);
    key(KeyCode::Right);
    type("X");
    EXPECT_EQ(form->Find.text(), "maXssage neck");
    key(KeyCode::End);
    key(KeyCode::Back, KeyMods::Ctrl);
    EXPECT_EQ(form->Find.text(), "maXssage ");
    key(KeyCode::Back, KeyMods::Ctrl);
    EXPECT_EQ(form->Find.text(), "");
    clipboard.held = "шея\nи спина";
    key(static_cast<KeyCode>('V'), KeyMods::Ctrl);
    EXPECT_EQ(form->Find.text(), cp("шея и спина"));
    EXPECT_EQ(text_search.queries.back(), cp("шея и спина"));
    // Reopened, the query comes back chosen whole: a letter replaces it.
    key(KeyCode::Escape);
    key(KeyCode::F3);
    type("z");
    EXPECT_EQ(form->Find.text(), "z");
}

TEST_F(FindLayerTest, AQueryStopsAtTwoHundredCharactersAndStaysCheapToShow)
{
    open_search_in(4);
    clipboard.held = std::string(3000, 'a');
    key(static_cast<KeyCode>('V'), KeyMods::Ctrl);
    type("bbb");
    EXPECT_EQ(form->Find.text().size(), FindMaxQueryLength);
    EXPECT_EQ(form->Find.text().find('b'), std::string::npos);
    frames(40);
    // The caret at the end stays in sight: the query line shows the text's end.
    EXPECT_TRUE(area_has({ 227, 141, 763, 161 }, TitleBlue));
}

TEST_F(FindLayerTest, TabKeepsTheSearchToTheChapterItWasOpenedOver)
{
    text_search.answer.hits = {
        { 3, 0, 0, cp("line 0"), {} },
        { 4, 2, 32, cp("the neck"), {} },
        { 7, 1, 0, cp("line 0"), {} },
        { 4, 0, 0, cp("line 0"), {} },
    };
    text_search.answer.total_pages = 4;
    open_search_in(4);
    type("neck");
    // In a chapter its own pages come first, in the engine's order.
    ASSERT_EQ(form->Find.results().hits.size(), 4u);
    EXPECT_EQ(form->Find.results().hits[0].chapter, 4);
    EXPECT_EQ(form->Find.results().hits[1].chapter, 4);
    EXPECT_EQ(form->Find.results().hits[1].topic, 0);
    EXPECT_EQ(form->Find.results().hits[2].chapter, 3);
    key(KeyCode::Tab);
    EXPECT_FALSE(form->Find.whole_work());
    EXPECT_EQ(form->Find.results().hits.size(), 2u);
    key(KeyCode::Tab);
    EXPECT_TRUE(form->Find.whole_work());
    EXPECT_EQ(form->Find.results().hits.size(), 4u);
}

TEST_F(FindLayerTest, F3AndShiftF3GoOnToThePagesThatHoldTheMarkedWords)
{
    write_page("s3b0.txt", test::numbered_lines("neck", 30));
    write_page("s7b1.txt", test::numbered_lines("neck", 30));
    // One result a page file, at the line the search found best there.
    text_search.answer.hits = {
        { 7, 1, 3, cp("neck 3"), {} },
        { 4, 2, 32, cp("the neck"), {} },
        { 3, 0, 3, cp("neck 3"), {} },
    };
    open_search_in(0);
    type("neck");
    key(KeyCode::Down);
    key(KeyCode::Return); // s4b2, page 2
    frames();
    ASSERT_EQ(form->CurScene, 4);
    ASSERT_EQ(form->CurPage, 1);
    struct Step {
        KeyMods mods;
        int scene;
        int topic;
        int page;
    };
    const Step steps[] = {
        { KeyMods::None, 4, 2, 2 }, // the same file's next page that holds them
        { KeyMods::None, 7, 1, 0 }, // the next file's first page that does
        { KeyMods::None, 7, 1, 1 },
        { KeyMods::None, 7, 1, 1 }, // no page after the last
        { KeyMods::Shift, 7, 1, 0 },
        { KeyMods::Shift, 4, 2, 2 }, // the previous file's last page that holds them
        { KeyMods::Shift, 4, 2, 1 },
        { KeyMods::Shift, 3, 0, 1 }, // the first page of s4b2 holds none
    };
    for (const Step& step : steps) {
        key(KeyCode::F3, step.mods);
        frames();
        EXPECT_FALSE(form->Find.is_open());
        EXPECT_EQ(form->CurScene, step.scene);
        EXPECT_EQ(form->CurTopic, step.topic);
        EXPECT_EQ(form->CurPage, step.page);
        EXPECT_EQ(form->PageMarks, "neck");
    }
    // Ctrl+F opens the search whatever the page shows.
    key(KeyCode::Find);
    EXPECT_TRUE(form->Find.is_open());
}

}
