// The status line: which text a hint puts up, how the ticker feeds and moves
// its buffer, and how far the line is drawn.

#include "support/form_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Point;

const std::string Gap(13, ' ');

class StatusLineTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        tick_at(400, 100);
    }

    // A place with nothing under the cursor in the scene.
    static Point quiet_place(int scene)
    {
        return scene == SceneMainMenu ? Point { 400, 100 } : Point { 700, 100 };
    }
};

TEST_F(StatusLineTest, TheSameHintAsLastTimeChangesNothing)
{
    struct Row {
        const char* name;
        int scene;
        Hint type;
        int index;
    };
    const Row rows[] = {
        { "main menu button", SceneMainMenu, Hint::Button, 3 },
        { "main menu, nothing", SceneMainMenu, Hint::None, 0 },
        { "chapter row", 4, Hint::ListItem, 2 },
        { "chapter button", 4, Hint::Button, 6 },
        { "chapter, nothing", 7, Hint::None, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form->CurScene = row.scene;
        form->HintType = row.type;
        form->HintIndex = row.index;
        form->StatusTitle = "unchanged";
        form->RecalcStatus(row.type, row.index);
        EXPECT_EQ(form->StatusTitle, "unchanged");
        form->RecalcStatus(row.type == Hint::Button ? Hint::ListItem : Hint::Button, row.index);
        EXPECT_NE(form->StatusTitle, "unchanged") << "another pair does change it";
    }
}

struct HintCase {
    const char* name;
    int scene;
    Hint type;
    int index;
    const char* text; // null: the title stays
};

constexpr HintCase HintCases[] = {
    { "menu, nothing", SceneMainMenu, Hint::None, 0, "  Главная страница  " },
    { "menu, nothing with an index", SceneMainMenu, Hint::None, 7, "  Главная страница  " },
    { "menu item 0", SceneMainMenu, Hint::ListItem, 0, "  Классический массаж  " },
    { "menu item 8", SceneMainMenu, Hint::ListItem, 8, "  Массаж в средневековой Европе  " },
    { "menu item 12", SceneMainMenu, Hint::ListItem, 12, "  Основы проведения массажа  " },
    { "menu item 13", SceneMainMenu, Hint::ListItem, 13, nullptr },
    { "menu button 0", SceneMainMenu, Hint::Button, 0, "  Виды и техника массажа  " },
    { "menu button 4", SceneMainMenu, Hint::Button, 4, "  Выход в Windows  " },
    { "menu button 5", SceneMainMenu, Hint::Button, 5, "  Скорая помощь  " },
    { "menu button 6", SceneMainMenu, Hint::Button, 6, nullptr },
    { "chapter 1, nothing", 1, Hint::None, 0, "  Информация об авторах  " },
    { "chapter 1, row 0", 1, Hint::ListItem, 0, "  Информация об авторах  " },
    { "chapter 1, row 1", 1, Hint::ListItem, 1, nullptr },
    { "chapter 2, nothing", 2, Hint::None, 3, "  Классический массаж  " },
    { "chapter 2, row 7 beyond its topic count", 2, Hint::ListItem, 7,
        "  Массаж при травмах и заболеваниях мышц  " },
    { "chapter 3, row 0", 3, Hint::ListItem, 0, "  Косметический массаж  " },
    { "chapter 3, row 3", 3, Hint::ListItem, 3, "  Лечебный косметический массаж  " },
    { "chapter 3, row 4", 3, Hint::ListItem, 4, nullptr },
    { "chapter 4, row 14", 4, Hint::ListItem, 14, "  Точечный массаж при остеохондрозе  " },
    { "chapter 4, row 15 without caption", 4, Hint::ListItem, 15, nullptr },
    { "chapter 6, row 3", 6, Hint::ListItem, 3, "  Успокаивающий и возбуждающий спортивный массаж  " },
    { "chapter 7, nothing", 7, Hint::None, 0, "  Национальные виды  " },
    { "chapter 7, row 10", 7, Hint::ListItem, 10, "  Массаж шиатсу японский  " },
    { "chapter 7, row 11 without caption", 7, Hint::ListItem, 11, nullptr },
    { "chapter 8, row 17", 8, Hint::ListItem, 17, "  Взаимный массаж  " },
    { "chapter 8, row 18 without caption", 8, Hint::ListItem, 18, nullptr },
    { "chapter 10, nothing", 10, Hint::None, 0, "  Массаж в средневековой Европе  " },
    { "chapter 13, row 1", 13, Hint::ListItem, 1, "  Механизм воздействия массажа  " },
    { "chapter 14, row 1", 14, Hint::ListItem, 1, "  Требования, предъявляемые к массажисту  " },
    { "chapter 15, row 0", 15, Hint::ListItem, 0, "  Массаж при зубной боли  " },
    { "chapter 15, row 1", 15, Hint::ListItem, 1, "  Массаж при головной боли  " },
    { "chapter 15, row 13", 15, Hint::ListItem, 13, "  Массаж при похмелье  " },
    { "chapter 15, row 14 without caption", 15, Hint::ListItem, 14, nullptr },
    { "chapter button 0", 2, Hint::Button, 0, "  На главную страницу энциклопедии  " },
    { "chapter button 4", 9, Hint::Button, 4, "  Печать на текущем принтере  " },
    { "chapter button 8", 15, Hint::Button, 8, "  Следующая страница  " },
    { "chapter button 9", 15, Hint::Button, 9, nullptr },
    { "scene 19, button", 19, Hint::Button, 6, "  Атлас тела  " },
    { "scene 19, nothing", 19, Hint::None, 0, nullptr },
    { "scene 20, button", 20, Hint::Button, 6, nullptr },
    { "atlas, nothing", SceneAtlas, Hint::None, 0, nullptr },
};

TEST_F(StatusLineTest, EachSceneHasItsOwnHintTexts)
{
    for (const HintCase& row : HintCases) {
        SCOPED_TRACE(row.name);
        form->CurScene = row.scene;
        form->HintType = static_cast<Hint>(9); // no scene gives it
        form->HintIndex = 99;
        form->StatusTitle = "unchanged";
        form->RecalcStatus(row.type, row.index);
        EXPECT_EQ(form->StatusTitle, row.text ? cp(row.text) : "unchanged");
        EXPECT_EQ(form->HintType, row.type) << "kept also without a text";
        EXPECT_EQ(form->HintIndex, row.index);
    }
}

struct TickerCase {
    const char* name;
    int scene;
    View view_mode;
    bool on;
    int tick;
    std::string buffer;
    int tick_after;
    std::string buffer_after;
};

TEST_F(StatusLineTest, TheTickerFeedsItsBufferEveryFourthFrameBelowTheSceneThreshold)
{
    std::string const title = "  T  ";
    auto xs = [](std::size_t n) { return std::string(n, 'x'); };
    const std::vector<TickerCase> rows = {
        { "between steps", SceneMainMenu, View::None, true, 1, xs(20), 2, xs(20) },
        { "third frame", SceneMainMenu, View::None, true, 2, xs(20), 3, xs(20) },
        { "menu, 35 characters are not fed", SceneMainMenu, View::None, true, 3, xs(35), 0, xs(34) },
        { "menu, 34 characters are fed", SceneMainMenu, View::None, true, 3, xs(34), 0,
            xs(33) + Gap + title },
        { "chapter, 40 characters are not fed", 2, View::Page, true, 3, xs(40), 0, xs(39) },
        { "chapter, 39 characters are fed", 2, View::Page, true, 3, xs(39), 0, xs(38) + Gap + title },
        { "chapter, 35 characters are fed", 2, View::Page, true, 3, xs(35), 0, xs(34) + Gap + title },
        { "10 characters are appended to", SceneMainMenu, View::None, true, 3, xs(10), 0,
            xs(9) + Gap + title },
        { "9 characters are dropped for the title twice", SceneMainMenu, View::None, true, 3, xs(9), 0,
            title.substr(1) + Gap + title },
        { "an empty buffer takes the title twice", 2, View::Page, true, 3, "", 0,
            title.substr(1) + Gap + title },
        { "picture view stands still", 2, View::Picture, true, 3, xs(5), 3, xs(5) },
        { "video view stands still", 2, View::Video, true, 2, xs(50), 2, xs(50) },
        { "switched off", SceneAtlas, View::None, false, 3, xs(5), 3, xs(5) },
    };
    for (const TickerCase& row : rows) {
        SCOPED_TRACE(row.name);
        form->CurScene = row.scene;
        form->ViewMode = row.view_mode;
        form->MarqueeOn = row.on;
        form->MarqueeTick = row.tick;
        form->MarqueeText = row.buffer;
        form->StatusTitle = title;
        form->MarqueeStep();
        EXPECT_EQ(form->MarqueeTick, row.tick_after);
        EXPECT_EQ(form->MarqueeText, row.buffer_after);
        EXPECT_EQ(form->StatusTitle, title);
    }
}

TEST_F(StatusLineTest, AfterASwitchTheFourthFrameShowsTheTitleTwiceFromItsSecondCharacter)
{
    struct Row {
        int scene;
        const char* title;
    };
    const Row rows[] = {
        { 2, "  Классический массаж  " },
        { SceneMainMenu, "  Главная страница  " },
        { 13, "  Механизм действия массажа  " },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("scene " + std::to_string(row.scene));
        Point const at = quiet_place(row.scene);
        form->HintIndex = 0;
        form->NextScene = row.scene;
        form->AnClick();
        for (int frame = 1; frame <= 3; ++frame) {
            tick_at(at.x, at.y);
            EXPECT_EQ(form->MarqueeText, "") << "frame " << frame;
            EXPECT_EQ(form->MarqueeTick, frame);
        }
        tick_at(at.x, at.y);
        std::string const title = cp(row.title);
        EXPECT_EQ(form->MarqueeText, title.substr(1) + Gap + title);
        EXPECT_EQ(form->MarqueeTick, 0);
    }
}

struct EntryCase {
    const char* name;
    int scene;
    int hint_index;
    const char* title;
};

constexpr EntryCase EntryCases[] = {
    { "chapter 7, last hint index 0", 7, 0, "  Национальные виды массажа  " },
    { "chapter 7, another last hint index", 7, 5, "  Национальные виды  " },
    { "chapter 10, last hint index 0", 10, 0, "  Массаж в средневековой европе  " },
    { "chapter 10, another last hint index", 10, 8, "  Массаж в средневековой Европе  " },
};

TEST_F(StatusLineTest, TheLastHintIndexDecidesWhetherTheSwitchTitleOrTheChapterTextRuns)
{
    for (const EntryCase& row : EntryCases) {
        SCOPED_TRACE(row.name);
        form->HintIndex = row.hint_index;
        form->NextScene = row.scene;
        form->AnClick();
        EXPECT_EQ(form->HintType, Hint::None);
        EXPECT_EQ(form->HintIndex, row.hint_index);
        for (int frame = 0; frame < 4; ++frame)
            tick_at(700, 100);
        std::string const title = cp(row.title);
        EXPECT_EQ(form->StatusTitle, title);
        EXPECT_EQ(form->MarqueeText, title.substr(1) + Gap + title);
    }
}

TEST_F(StatusLineTest, AChapterOpenedFromAMenuItemRunsItsOwnText)
{
    click_at(150, 210); // open the techniques group
    for (int frame = 0; frame < 9; ++frame)
        tick_at(150, 464);
    ASSERT_EQ(form->HintIndex, 5) << "hovering item 6";
    click_at(150, 464);
    ASSERT_EQ(form->NextScene, 7);
    for (int frame = 0; frame < 4; ++frame)
        tick_at(700, 100);
    EXPECT_EQ(form->CurScene, 7);
    EXPECT_EQ(form->MarqueeText.substr(0, 24), cp(" Национальные виды") + std::string(6, ' '));
}

TEST_F(StatusLineTest, AHintEntersTheBufferOnlyWhenItIsNextFed)
{
    form->NextScene = SceneMainMenu;
    form->AnClick();
    for (int frame = 0; frame < 4; ++frame)
        tick_at(400, 100);
    ASSERT_EQ(form->MarqueeText.size(), 52u) << "the menu title twice with the gap, less one";
    std::string const hint = cp("  Скорая помощь  ");
    tick_at(650, 470);
    EXPECT_EQ(form->StatusTitle, hint) << "the title changes at once";
    int frames = 1;
    while (form->MarqueeText.find(hint) == std::string::npos && frames < 400) {
        tick_at(650, 470);
        ++frames;
    }
    EXPECT_EQ(frames, 19 * 4) << "the buffer shrinks from 52 to 34 characters before it is fed";
    EXPECT_EQ(form->MarqueeText.size(), 33 + Gap.size() + hint.size());
    EXPECT_EQ(form->MarqueeText.find(hint), 33 + Gap.size()) << "joined after the gap";
    EXPECT_EQ(form->MarqueeText.substr(33, 13), Gap);
}

struct ClipCase {
    const char* name;
    int scene;
    int right; // first column never drawn
};

constexpr ClipCase ClipCases[] = {
    { "main menu", SceneMainMenu, 100 + 330 },
    { "chapter", 2, 245 + 380 },
};

TEST_F(StatusLineTest, TheLineIsDrawnInWhiteUpToTheSceneClipWhateverItsShift)
{
    for (const ClipCase& row : ClipCases) {
        SCOPED_TRACE(row.name);
        Point const at = quiet_place(row.scene);
        form->HintIndex = 0;
        form->NextScene = row.scene;
        form->AnClick();
        for (int frame = 0; frame < 4; ++frame)
            tick_at(at.x, at.y);
        for (int shift = 0; shift < 4; ++shift) {
            SCOPED_TRACE("shift " + std::to_string(shift));
            tick_at(at.x, at.y);
            ASSERT_EQ(form->MarqueeTick, (shift + 1) % 4);
            ASSERT_GT(form->MarqueeText.size() * 8, static_cast<std::size_t>(row.right - form->TitleX))
                << "the buffer is wider than the clip";
            int white_inside = 0;
            int white_outside = 0;
            int rightmost = -1;
            for (int y = form->TitleY; y < form->TitleY + 16; ++y) {
                for (int x = 0; x < 800; ++x) {
                    if (back_pixel(x, y) != platform::white_pixel)
                        continue;
                    if (x > form->TitleX - 2 * form->MarqueeTick && x < row.right)
                        ++white_inside;
                    else
                        ++white_outside;
                    rightmost = std::max(rightmost, x);
                }
            }
            EXPECT_GT(white_inside, 0);
            EXPECT_EQ(white_outside, 0) << "rightmost white column " << rightmost;
            EXPECT_GE(rightmost, row.right - 16) << "the text reaches the clip but for a blank";
        }
    }
}

}
