// The reader's places: back and forward through the pages jumped to, the
// bookmarks and their layer, the page's text copied, and the state file that
// keeps them between runs (written at every jump, set aside when damaged).
// Driven as the reader drives the form: events into its event sink and frames.

#include "app/form_events.h"
#include "platform/encoding/cp1251.h"
#include "platform/os/reading_state.h"
#include "support/form_fixture.h"
#include "support/text_lines.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Button;
using platform::KeyCode;
using platform::KeyMods;
using platform::ReadingPlace;
using platform::ReadingState;

constexpr KeyCode letter(char c)
{
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
}

// The sub-topic list's first row, and the index button.
constexpr platform::Point FirstTopicRow { 100, 143 };
constexpr platform::Point IndexButton { 113, 570 };
// The bookmark's ribbon, in the page's top right corner on the screen.
constexpr platform::Point Ribbon { 773 - 8 - 5, 133 + 4 };

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Where the form stands: chapter, sub-topic, page, the list's scroll.
struct Shown {
    int chapter;
    int topic;
    int page;
    int scroll;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << "chapter " << shown.chapter << " topic " << shown.topic << " page " << shown.page << " scroll "
               << shown.scroll;
}

class ReadingPlaces : public test::FormFixture {
protected:
    void SetUp() override
    {
        state_home = fs::temp_directory_path() / ("velmora-state-" + std::to_string(getpid()));
        fs::remove_all(state_home);
        fs::create_directories(state_home);
        FormFixture::SetUp();
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            saved_state_home = old;
        setenv("XDG_STATE_HOME", state_home.c_str(), 1);
        write_page("s4b0.txt", test::numbered_lines("точка", 60));
        write_page("s8b3.txt", test::numbered_lines("сегмент", 60));
        write_page("s2b1.txt", test::numbered_lines("лечебный", 80));
        write_page("s2b0.txt", test::numbered_lines("техника", 30));
        write_page("s8b0.txt", test::numbered_lines("другой", 30));
        write_page("Search.hl", { "нога s8b3.txt 30" });
        text_search.search_state = platform::SearchState::Ready;
        text_search.answer.hits = { { 2, 1, 55, cp("лечебный 55"), { { 0, 8 } } } };
        text_search.answer.total_pages = 1;
        start();
    }
    void TearDown() override
    {
        events.reset();
        FormFixture::TearDown();
        if (saved_state_home.empty())
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME", saved_state_home.c_str(), 1);
        fs::remove_all(state_home);
    }

    // The program started anew on the same data and state folders.
    void start()
    {
        events.reset();
        make_form({});
        load();
        events = std::make_unique<FormEvents>(*form, media, front_surface, front_damage);
        frames();
    }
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
    void click(platform::Point at)
    {
        pointer.at = at;
        events->mouse_move(at);
        events->mouse_down(Button::Left, at);
        events->click();
        events->mouse_up(Button::Left, at);
    }
    void frames(int n = 25)
    {
        for (int i = 0; i < n; ++i)
            events->frame_timer();
    }
    Shown shown() const { return { form->CurScene, form->CurTopic, form->CurPage, form->TopicScroll }; }
    fs::path state_file() const { return form->reading_state_path(); }
    ReadingState saved_state() const
    {
        auto state = platform::parse_reading_state(read_all(state_file()));
        EXPECT_TRUE(state.has_value());
        return state.value_or(ReadingState {});
    }

    // The jumps of the reader's session: a chapter from the menu (then the
    // list scrolled and a page turned), an index entry, a search result, a sub-topic.
    void enter_chapter_four()
    {
        enter(4);
        frames();
        key(KeyCode::Down);
        key(KeyCode::Down);
        key(KeyCode::Right);
        frames();
    }
    void jump_by_index()
    {
        click(IndexButton);
        ASSERT_TRUE(form->IndexMode);
        type("нога");
        key(KeyCode::Return);
        frames();
    }
    void jump_by_search()
    {
        key(KeyCode::F3);
        ASSERT_TRUE(form->Find.is_open());
        type("лечебный");
        key(KeyCode::Return);
        frames();
    }
    void jump_by_topic()
    {
        click(FirstTopicRow);
        frames();
    }

    fs::path state_home;
    std::string saved_state_home;
    std::unique_ptr<FormEvents> events;
};

TEST_F(ReadingPlaces, BackAndForwardReturnTheExactPlaces)
{
    enter_chapter_four();
    Shown const chapter_four = shown();
    ASSERT_EQ(chapter_four, (Shown { 4, 0, 1, 10 })) << "the list scrolled two steps, a page turned";
    jump_by_index();
    Shown const by_index = shown();
    ASSERT_EQ(by_index, (Shown { 8, 3, 1, 0 }));
    jump_by_search();
    Shown const by_search = shown();
    ASSERT_EQ(by_search.chapter, 2);
    ASSERT_EQ(by_search.topic, 1);
    ASSERT_EQ(by_search.page, 2);
    jump_by_topic();
    ASSERT_EQ(shown(), (Shown { 2, 0, 0, by_search.scroll }));

    struct Step {
        KeyCode key;
        Shown expected;
    };
    const Step steps[] = {
        { KeyCode::Left, by_search },
        { KeyCode::Left, by_index },
        { KeyCode::Left, chapter_four },
        { KeyCode::Left, chapter_four }, // nothing before the first stop
        { KeyCode::Right, by_index },
    };
    for (const Step& step : steps) {
        key(step.key, KeyMods::Alt);
        frames();
        EXPECT_EQ(shown(), step.expected);
    }
    // The keys without Alt still turn pages, and are no stops.
    key(KeyCode::Right);
    frames();
    EXPECT_EQ(form->CurPage, 2);
    EXPECT_EQ(form->Memory.state().history.size(), 4u);

    // A jump after going back drops the stops ahead.
    jump_by_topic();
    EXPECT_EQ(shown(), (Shown { 8, 0, 0, 0 }));
    key(KeyCode::Right, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 0, 0, 0 }));
    ASSERT_EQ(form->Memory.state().history.size(), 3u);
    // Back goes to the page turned to, where it was left.
    key(KeyCode::Left, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 3, 2, 0 }));
}

TEST_F(ReadingPlaces, TheMouseSideButtonsGoBackAndForward)
{
    enter_chapter_four();
    jump_by_index();
    events->mouse_down(Button::Back, { 400, 300 });
    events->mouse_up(Button::Back, { 400, 300 });
    frames();
    EXPECT_EQ(shown(), (Shown { 4, 0, 1, 10 }));
    events->mouse_down(Button::Forward, { 400, 300 });
    events->mouse_up(Button::Forward, { 400, 300 });
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 3, 1, 0 }));
}

TEST_F(ReadingPlaces, TheMainMenuIsNoStopAndBackspaceStaysTheIndexs)
{
    enter_chapter_four();
    key(KeyCode::Escape); // to the main menu
    frames();
    ASSERT_EQ(form->CurScene, 0);
    key(KeyCode::Back);
    frames();
    EXPECT_EQ(form->CurScene, 0);
    // Back from the main menu is the page left.
    key(KeyCode::Left, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 4, 0, 1, 10 }));
    EXPECT_EQ(form->Memory.state().history.size(), 1u);
}

TEST_F(ReadingPlaces, TheStateIsWrittenAtEveryJump)
{
    struct Jump {
        const char* name;
        std::function<void()> run;
        const char* file;
        int page;
    };
    const Jump jumps[] = {
        { "menu", [this] { enter_chapter_four(); }, "s4b0.txt", 1 },
        { "index", [this] { jump_by_index(); }, "s8b3.txt", 1 },
        { "search", [this] { jump_by_search(); }, "s2b1.txt", 2 },
        { "sub-topic", [this] { jump_by_topic(); }, "s2b0.txt", 0 },
    };
    std::size_t count = 0;
    for (const Jump& jump : jumps) {
        SCOPED_TRACE(jump.name);
        jump.run();
        ++count;
        ReadingState const state = saved_state();
        ASSERT_EQ(state.history.size(), count);
        EXPECT_EQ(state.current, static_cast<int>(count) - 1);
        EXPECT_EQ(state.history.back().file, jump.file);
        EXPECT_EQ(state.history.back().page, jump.page);
    }
    // Never into the data folder.
    EXPECT_EQ(state_file().parent_path(), state_home / "velmora");
}

TEST_F(ReadingPlaces, ABookmarkSurvivesARestartAndOpensItsPage)
{
    enter_chapter_four();
    key(letter('D'), KeyMods::Ctrl);
    frames();
    EXPECT_TRUE(form->Memory.marked("s4b0.txt", 1));
    EXPECT_EQ(back_pixel(Ribbon.x, Ribbon.y), platform::rgb(200, 30, 30));
    key(KeyCode::Right);
    frames();
    EXPECT_NE(back_pixel(Ribbon.x, Ribbon.y), platform::rgb(200, 30, 30)) << "the next page is not marked";
    jump_by_index();

    start();
    ASSERT_EQ(form->CurScene, 0);
    key(letter('B'), KeyMods::Ctrl);
    ASSERT_TRUE(form->Bookmarks.is_open());
    const auto& rows = form->Bookmarks.rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, BookmarksLayer::RowKind::Resume);
    EXPECT_EQ(rows[0].title, cp("Продолжить чтение: Другие виды массажа — Периостальный, стр. 2"));
    EXPECT_EQ(rows[1].kind, BookmarksLayer::RowKind::Bookmark);
    EXPECT_EQ(rows[1].title, cp("Точечный массаж — Техника, стр. 2"));
    EXPECT_EQ(rows[1].text, cp("точка 25"));
    key(KeyCode::Down);
    key(KeyCode::Return);
    frames();
    EXPECT_FALSE(form->Bookmarks.is_open());
    EXPECT_EQ(shown(), (Shown { 4, 0, 1, 10 }));
    EXPECT_EQ(back_pixel(Ribbon.x, Ribbon.y), platform::rgb(200, 30, 30));

    // Delete removes a bookmark, and the removal is kept.
    key(letter('B'), KeyMods::Ctrl);
    key(KeyCode::Down);
    key(KeyCode::Delete);
    EXPECT_FALSE(form->Memory.marked("s4b0.txt", 1));
    EXPECT_TRUE(saved_state().bookmarks.empty());
    key(KeyCode::Escape);
    EXPECT_FALSE(form->Bookmarks.is_open());
}

TEST_F(ReadingPlaces, AltLeftRightAfterStartGoesWhereTheReaderStopped)
{
    enter_chapter_four();
    jump_by_index();
    key(KeyCode::Right);
    frames();
    start();
    ASSERT_EQ(form->CurScene, 0);
    key(KeyCode::Left, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 3, 2, 0 }));
}

TEST_F(ReadingPlaces, AKeptPlaceFollowsItsChangedPageFileOrIsDroppedNeverAWrongPage)
{
    enter_chapter_four(); // page 2 of s4b0, its first line "точка 25"
    key(letter('D'), KeyMods::Ctrl);
    jump_by_index();

    // Ten lines more in front: the same text is now on line 35, page 2 still.
    std::vector<std::string> lines = test::numbered_lines("новое", 10);
    for (const std::string& line : test::numbered_lines("точка", 60))
        lines.push_back(line);
    write_page("s4b0.txt", lines);
    key(KeyCode::Left, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 4, 0, 1, 10 }));
    EXPECT_EQ(form->PageLines[35], cp("точка 25"));

    // The text gone: the place is forgotten with a note, and the page stays.
    jump_by_index();
    write_page("s4b0.txt", test::numbered_lines("другое", 60));
    key(KeyCode::Left, KeyMods::Alt);
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 3, 1, 0 }));
    EXPECT_FALSE(form->notice().empty());
    EXPECT_EQ(saved_state().history.size(), 1u);
    // So is the bookmark, when it is opened.
    ASSERT_TRUE(form->Memory.marked("s4b0.txt", 1));
    key(letter('B'), KeyMods::Ctrl);
    ASSERT_EQ(form->Bookmarks.rows().at(0).kind, BookmarksLayer::RowKind::Bookmark);
    key(KeyCode::Return);
    frames();
    EXPECT_EQ(shown(), (Shown { 8, 3, 1, 0 }));
    EXPECT_FALSE(form->Memory.marked("s4b0.txt", 1));
    EXPECT_TRUE(saved_state().bookmarks.empty());
}

TEST_F(ReadingPlaces, CtrlCCopiesThePageAsTheReaderSeesIt)
{
    write_page("s4b0.txt", { "Первая _B_pic.bmp_строка_ страницы", "", "вторая" });
    enter(4);
    frames();
    key(letter('C'), KeyMods::Ctrl);
    EXPECT_EQ(clipboard.held, "Первая строка страницы\n\nвторая");
}

TEST_F(ReadingPlaces, ADamagedStateFileIsSetAsideAndTheProgramStartsEmpty)
{
    enter_chapter_four();
    jump_by_index();
    std::string const good = read_all(state_file());
    struct Case {
        const char* name;
        std::string bytes;
        std::uintmax_t size; // 0: as the bytes say; else a sparse file of this size
    };
    const Case cases[] = {
        { "truncated", good.substr(0, good.size() - 7), 0 },
        { "binary", std::string("\x7f" "ELF\x02\x01\x00\xff\xfe", 9), 0 },
        { "foreign", "[Desktop Entry]\nName=x\n", 0 },
        { "huge", "", 100u << 20 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove(fs::path(state_file().string() + ".bad"));
        {
            std::ofstream out(state_file(), std::ios::binary | std::ios::trunc);
            out << row.bytes;
        }
        if (row.size != 0)
            fs::resize_file(state_file(), row.size);
        fs::path const path = state_file();
        start();
        EXPECT_TRUE(form->Memory.state().history.empty());
        EXPECT_FALSE(form->Memory.resume());
        EXPECT_FALSE(form->notice().empty()) << "the reader is told";
        EXPECT_FALSE(fs::exists(path));
        ASSERT_TRUE(fs::exists(fs::path(path.string() + ".bad")));
        EXPECT_EQ(fs::file_size(fs::path(path.string() + ".bad")), row.size != 0 ? row.size : row.bytes.size());
        // The program goes on, and the next jump writes a good file.
        enter_chapter_four();
        EXPECT_EQ(saved_state().history.size(), 1u);
        fs::remove(fs::path(path.string() + ".bad"));
        start();
        EXPECT_TRUE(form->notice().empty()) << "told once";
    }
}

TEST_F(ReadingPlaces, AStateFolderThatCannotBeWrittenLosesOnlyTheNewState)
{
    enter_chapter_four();
    std::string const old = read_all(state_file());
    // The file's place taken by a folder: no new file can replace it.
    fs::path const path = state_file();
    fs::rename(path, path.string() + ".keep");
    fs::create_directories(path / "x");
    jump_by_index();
    EXPECT_EQ(shown(), (Shown { 8, 3, 1, 0 }));
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove_all(path);
    fs::rename(path.string() + ".keep", path);
    EXPECT_EQ(read_all(path), old);
}

TEST(ReadingStateFile, WhatIsWrittenReadsBackTheSame)
{
    ReadingState state;
    state.history = { { 4, 0, "s4b0.txt", 1, 25, 30, platform::utf8_to_cp1251("точка 25") },
        { 8, 3, "s8b3.txt", 2, 51, 0, "" } };
    state.current = 0;
    state.bookmarks = { { 2, 1, "s2b1.txt", 0, 3, 0, platform::utf8_to_cp1251("строка\tс табуляцией") } };
    auto const read = platform::parse_reading_state(platform::format_reading_state(state));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->history.size(), 2u);
    EXPECT_EQ(read->current, 0);
    EXPECT_EQ(read->history[0].text, state.history[0].text);
    EXPECT_EQ(read->history[0].scroll, 30);
    EXPECT_EQ(read->history[1].line, 51);
    ASSERT_EQ(read->bookmarks.size(), 1u);
    EXPECT_EQ(read->bookmarks[0].text, platform::utf8_to_cp1251("строка с табуляцией"));
}

TEST(ReadingStateFile, TextsThatAreNoStateFileAreRefused)
{
    std::string const header = "velmora-reading-state 1\n";
    std::string const stop = "h\t4\t0\t1\t25\t30\ts4b0.txt\tточка\n";
    std::string many;
    for (std::size_t i = 0; i <= platform::MaxHistoryStops; ++i)
        many += stop;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        { "empty", "" },
        { "another version", "velmora-reading-state 2\ncurrent -1\n" },
        { "no current", header + stop },
        { "current past the end", header + "current 1\n" + stop },
        { "cut short", header + "current 0\n" + stop.substr(0, stop.size() - 1) },
        { "unknown line", header + "current -1\nx\t1\n" },
        { "too few fields", header + "current 0\nh\t4\t0\t1\t25\ts4b0.txt\tточка\n" },
        { "negative page", header + "current 0\nh\t4\t0\t-1\t25\t30\ts4b0.txt\tточка\n" },
        { "chapter 0", header + "current 0\nh\t0\t0\t1\t25\t30\ts4b0.txt\tточка\n" },
        { "a folder in the name", header + "current 0\nh\t4\t0\t1\t25\t30\t../s4b0.txt\tточка\n" },
        { "not UTF-8", header + "current 0\nh\t4\t0\t1\t25\t30\ts4b0.txt\t\xff\xfe\n" },
        { "more stops than kept", header + "current 0\n" + many },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(platform::parse_reading_state(row.text));
    }
    EXPECT_TRUE(platform::parse_reading_state(header + "current 0\n" + stop));
    EXPECT_TRUE(platform::parse_reading_state(header + "current -1\n"));
}

}
