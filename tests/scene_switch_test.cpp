// The scene switch: the chapter catalogue, what every switch resets, what
// survives it, and the state each kind of scene starts from.

#include "support/form_fixture.h"

#include "platform/gfx/raster.h"

#include <array>
#include <string>
#include <vector>

namespace {

using platform::Pixel;

// Where each range of scene ids begins and ends.
TEST(SceneRanges, EachRangeEndsWhereItsRoutinesTestIt)
{
    struct Row {
        int scene;
        bool chapter;
        bool chapter_hints;
        bool chapter_setup;
        bool chapter_return;
        bool page_reading;
    };
    constexpr Row rows[] = {
        { -1, false, false, false, false, false },
        { SceneMainMenu, false, false, false, false, false },
        { 1, true, true, true, true, true },
        { 15, true, true, true, true, true },
        { 16, false, true, true, true, true },
        { 19, false, true, true, true, true },
        { 20, false, false, true, true, true },
        { 30, false, false, true, true, true },
        { 31, false, false, false, true, true },
        { 89, false, false, false, true, true },
        { 90, false, false, false, false, true },
        { 99, false, false, false, false, true },
        { SceneAtlas, false, false, false, false, false },
        { SceneExit, false, false, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        EXPECT_EQ(is_chapter_scene(row.scene), row.chapter);
        EXPECT_EQ(is_chapter_hint_scene(row.scene), row.chapter_hints);
        EXPECT_EQ(is_chapter_setup_scene(row.scene), row.chapter_setup);
        EXPECT_EQ(is_chapter_return_scene(row.scene), row.chapter_return);
        EXPECT_EQ(is_page_reading_scene(row.scene), row.page_reading);
    }
}

class SceneSwitchTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        tick_at(400, 100);
    }

    void switch_to(int scene)
    {
        form->NextScene = scene;
        form->AnClick();
    }
};

struct ChapterRow {
    int scene;
    const char* title;
    int topic_count;
    std::vector<const char*> captions;
};

const std::vector<ChapterRow>& chapters()
{
    static const std::vector<ChapterRow> rows = {
        { 1, "  Информация об авторах  ", 0, { "Об авторах" } },
        { 2, "  Классический массаж  ", 7,
            { "Техника", "Лечебный", "Реабилитационный", "Перкуссионный", "Органов пищеварения", "Легочный",
                "Сердечно-сосудистый", "Мышечный" } },
        { 3, "  Косметический массаж  ", 3,
            { "Косметический массаж", "Техника", "Пластический", "Лечебный" } },
        { 4, "  Точечный массаж  ", 15,
            { "Техника", "Гипертония", "Гипотония", "Острый бронхит", "Хронический бронхит",
                "Бронхиальная астма", "Зубная боль", "Головная боль", "Насморк", "Ангина", "Бессонница",
                "Судороги", "Пневмония", "Грипп", "Остеохондроз" } },
        { 5, "  Эротический массаж  ", 0, { "Техника" } },
        { 6, "  Спортивный массаж  ", 3,
            { "Восстановительный", "Профилактический", "Подготовительный", "Тонусный" } },
        { 7, "  Национальные виды массажа  ", 11,
            { "Шведский", "Финский", "Американский", "Китайский", "Бирманский", "Индийский",
                "Тибетско-монгольский", "Кум-ньяй", "До-ин", "Йогов", "Японский" } },
        { 8, "  Другие виды массажа  ", 18,
            { "Сегментарный", "Самомассаж", "Соединительно-тканный", "Периостальный", "Педиатрический",
                "Гигиенический", "В бане", "Под душем", "Вибрационный", "Вакуумный", "Гидромассаж",
                "Баночный", "Гипотермирующий", "Активирующий дыхание", "Релаксационный", "Анальгезирующий",
                "Криомассаж", "Взаимный" } },
        { 9, "  Массаж в древних цивилизациях  ", 0, { "Древние цивилизации" } },
        { 10, "  Массаж в средневековой европе  ", 0, { "Средневековая Европа" } },
        { 11, "  Массаж у древних славян  ", 0, { "Древние Славяне" } },
        { 12, "  Отечественная школа массажа  ", 0, { "Отечественная школа" } },
        { 13, "  Механизм действия массажа  ", 1, { "Сущность массажа", "Механизм воздействия" } },
        { 14, "  Основы проведения массажа  ", 3,
            { "Условия проведения", "Требования к массажисту", "Подготовка и проведение",
                "Противопоказания" } },
        { 15, "  Скорая помощь  ", 14,
            { "Головная боль", "Зубная боль", "Насморк", "Ангина", "Бессонница", "Судороги", "Грипп",
                "Остеохондроз", "Самомассаж головы", "Целлюлит", "Скалеоз", "Кишечник", "Глаза",
                "Похмелье" } },
    };
    return rows;
}

TEST_F(SceneSwitchTest, EveryChapterGetsItsTitleTopicCountAndOnlyItsOwnCaptions)
{
    ASSERT_EQ(chapters().size(), 15u);
    std::string const untouched = "untouched";
    for (const ChapterRow& row : chapters()) {
        SCOPED_TRACE("chapter " + std::to_string(row.scene));
        form->TopicTitles.fill(untouched);
        switch_to(row.scene);
        EXPECT_EQ(form->StatusTitle, cp(row.title));
        EXPECT_EQ(form->TopicCount, row.topic_count);
        for (std::size_t i = 0; i < form->TopicTitles.size(); ++i) {
            SCOPED_TRACE("caption " + std::to_string(i));
            EXPECT_EQ(form->TopicTitles[i], i < row.captions.size() ? cp(row.captions[i]) : untouched);
        }
        EXPECT_EQ(form->CurScene, SceneMainMenu) << "the switch leaves the scene to the next frame";
    }
}

TEST_F(SceneSwitchTest, AShorterChapterKeepsTheCaptionsOfALongerOneBelowItsOwn)
{
    EXPECT_EQ(form->TopicTitles[15], "") << "empty after start";
    switch_to(4);
    EXPECT_EQ(form->TopicTitles[15], "") << "the row TopicCount of chapter 4 has no caption";
    switch_to(8);
    switch_to(3);
    EXPECT_EQ(form->TopicTitles[3], cp("Лечебный"));
    EXPECT_EQ(form->TopicTitles[4], cp("Педиатрический"));
    EXPECT_EQ(form->TopicTitles[17], cp("Взаимный"));
    EXPECT_EQ(form->TopicTitles[18], "");
}

// What each kind of scene resets; -1 and null mean "left as it was".
struct ResetCase {
    const char* name;
    int scene;
    const char* title;
    int topic_count;
    int title_x;
    int title_y;
    int marquee_on;
    bool menu_reset;
    bool chapter_reset;
    bool atlas_reset;
    bool exit_reset;
};

constexpr ResetCase ResetCases[] = {
    { "main menu", SceneMainMenu, "  Главная страница  ", -1, 100, 555, 1, true, false, false, false },
    { "chapter", 5, "  Эротический массаж  ", 0, 245, 570, 1, false, true, false, false },
    { "atlas", SceneAtlas, nullptr, -1, -1, -1, 0, false, false, true, false },
    { "exit screen", SceneExit, nullptr, -1, -1, -1, 0, false, false, false, true },
    { "no chapter, inside 1..30", 20, nullptr, -1, 245, 570, 1, false, true, false, false },
    { "no scene at all", 31, nullptr, -1, -1, -1, -1, false, false, false, false },
};

TEST_F(SceneSwitchTest, EverySwitchResetsTheSceneStateAndLeavesTheRest)
{
    Pixel const marker = platform::rgb(7, 7, 7);
    for (const ResetCase& row : ResetCases) {
        SCOPED_TRACE(row.name);
        // Everything the switch may touch, set to something it never sets.
        form->SceneTicks = 7;
        form->MarqueeText = "junk";
        form->TopicScroll = 40;
        form->TopicStates.fill(3);
        form->NeedsRedraw = false;
        form->StatusTitle = "junk";
        form->TitleX = 1;
        form->TitleY = 2;
        form->MarqueeTick = 3;
        form->MarqueeOn = row.marquee_on != 1;
        bool const marquee_before = form->MarqueeOn;
        form->MenuStates.fill(1);
        form->LastLine = 5;
        form->PageLines[0] = "line";
        form->PageLines[299] = "last";
        form->HintType = Hint::Button;
        form->HintIndex = 4;
        form->TopicCount = 9;
        form->AtlasBackState = 2;
        form->YesState = 2;
        form->NoState = 2;
        form->ChapterButtonStates.fill(2);
        form->TopicSlide = 50;
        form->TopicBase = 3;
        platform::fill_rect(form->PageBitmap, form->PageBitmap.rect(), marker);
        form->PageDirty = false;
        form->IndexMode = true;
        // What no switch touches.
        form->GroupOpen = { true, false, true };
        form->GroupSlide = { 9, 0, 4 };
        form->CurTopic = 2;
        form->CurPage = 1;
        form->LastPage = 3;
        form->ViewMode = View::Picture;
        form->LinkAction = LinkKind::None;
        form->LinkTarget = "s5b0.txt";
        form->LinkLine = 7;
        form->ReturnScene = 4;
        int const hides = pointer.hides;
        int const scene_before = form->CurScene;

        switch_to(row.scene);

        // Every switch.
        EXPECT_EQ(form->SceneTicks, 0);
        EXPECT_EQ(form->MarqueeText, "");
        EXPECT_EQ(form->TopicScroll, 0);
        EXPECT_EQ(form->TopicStates, decltype(form->TopicStates) {});
        EXPECT_TRUE(form->NeedsRedraw);
        EXPECT_EQ(pointer.hides, hides + 1) << "the system pointer is hidden once more";
        EXPECT_FALSE(form->IndexMode);
        EXPECT_EQ(form->CurScene, scene_before);

        // By scene.
        EXPECT_EQ(form->StatusTitle, row.title ? cp(row.title) : "junk");
        EXPECT_EQ(form->TopicCount, row.topic_count >= 0 ? row.topic_count : 9);
        EXPECT_EQ(form->TitleX, row.title_x >= 0 ? row.title_x : 1);
        EXPECT_EQ(form->TitleY, row.title_y >= 0 ? row.title_y : 2);
        EXPECT_EQ(form->MarqueeOn, row.marquee_on >= 0 ? row.marquee_on == 1 : marquee_before);
        EXPECT_EQ(form->MarqueeTick, row.menu_reset || row.chapter_reset ? 0 : 3);
        EXPECT_EQ(form->HintType, row.menu_reset || row.chapter_reset ? Hint::None : Hint::Button);
        EXPECT_EQ(form->MenuStates[0], row.menu_reset ? 0 : 1);
        EXPECT_EQ(form->MenuStates[18], row.menu_reset ? 0 : 1);
        EXPECT_EQ(form->LastLine, row.menu_reset ? 0 : 5);
        EXPECT_EQ(form->PageLines[0], row.menu_reset ? "" : "line");
        EXPECT_EQ(form->PageLines[299], row.menu_reset ? "" : "last");
        EXPECT_EQ(form->ChapterButtonStates[0], row.chapter_reset ? 0 : 2);
        EXPECT_EQ(form->ChapterButtonStates[8], row.chapter_reset ? 0 : 2);
        EXPECT_EQ(form->TopicSlide, row.chapter_reset ? 188 : 50);
        EXPECT_EQ(form->TopicBase, row.chapter_reset ? 0 : 3);
        EXPECT_EQ(form->PageDirty, row.chapter_reset);
        Pixel const page = row.chapter_reset ? platform::to_pixel(content::PageColor) : marker;
        EXPECT_EQ(form->PageBitmap.pixel(0, 0), page);
        EXPECT_EQ(form->PageBitmap.pixel(555, 408), page);
        EXPECT_EQ(form->AtlasBackState, row.atlas_reset ? 0 : 2);
        EXPECT_EQ(form->YesState, row.exit_reset ? 0 : 2);
        EXPECT_EQ(form->NoState, row.exit_reset ? 0 : 2);

        // Never.
        EXPECT_EQ(form->HintIndex, 4);
        EXPECT_EQ(form->GroupOpen, (std::array<bool, 3> { true, false, true }));
        EXPECT_EQ(form->GroupSlide, (std::array<int, 3> { 9, 0, 4 }));
        EXPECT_EQ(form->CurTopic, 2);
        EXPECT_EQ(form->CurPage, 1);
        EXPECT_EQ(form->LastPage, 3);
        EXPECT_EQ(form->ViewMode, View::Picture);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        EXPECT_EQ(form->LinkTarget, "s5b0.txt");
        EXPECT_EQ(form->LinkLine, 7);
        EXPECT_EQ(form->ReturnScene, 4);
    }
}

TEST_F(SceneSwitchTest, APendingLinkShowsTheTopicPanelAtOnce)
{
    struct Row {
        LinkKind link_action;
        int topic_slide;
    };
    const Row rows[] = {
        { LinkKind::None, 188 },
        { LinkKind::Page, -5 },
        { LinkKind::Picture, -5 },
        { LinkKind::Video, -5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("link action " + std::to_string(static_cast<int>(row.link_action)));
        form->LinkAction = row.link_action;
        switch_to(7);
        EXPECT_EQ(form->TopicSlide, row.topic_slide);
        EXPECT_EQ(form->LinkAction, row.link_action) << "the link handler carries it out, not the switch";
    }
}

TEST_F(SceneSwitchTest, TheMainMenuComesBackWithItsGroupsAsTheyWereAndGoesOnUnfolding)
{
    click_at(150, 210);
    tick_at(400, 100);
    tick_at(400, 100);
    ASSERT_TRUE(form->GroupOpen[0]);
    ASSERT_EQ(form->GroupSlide[0], 3);
    click_at(550, 550);
    tick_at(400, 100);
    ASSERT_EQ(form->CurScene, 1);
    EXPECT_EQ(form->GroupSlide[0], 4) << "the click frame still unfolds; the chapter does not";
    form->FormKeyDown(platform::KeyCode::Escape);
    EXPECT_EQ(form->CurScene, SceneMainMenu);
    EXPECT_TRUE(form->GroupOpen[0]);
    EXPECT_EQ(form->GroupSlide[0], 5);
    EXPECT_FALSE(form->GroupOpen[1]);
    tick_at(400, 100);
    EXPECT_EQ(form->GroupSlide[0], 6);
}

TEST_F(SceneSwitchTest, AnIndexEntryOfTheChapterShownRunsTheWholeChapterReset)
{
    enter(8);
    for (int i = 0; i < 3; ++i)
        tick_at(700, 100);
    form->TopicScroll = 100;
    form->ChapterButtonStates[5] = 2;
    form->IndexEntries[0] = { "alpha", "s8b2.txt", "0" };
    form->IndexCount = 1;
    form->IndexMode = true;
    form->IndexSel = 0;
    int const hides = pointer.hides;
    form->FormKeyDown(platform::KeyCode::Return);
    EXPECT_GT(pointer.hides, hides);
    EXPECT_EQ(form->CurScene, 8);
    EXPECT_EQ(form->CurTopic, 2);
    EXPECT_EQ(form->TopicScroll, 0);
    EXPECT_EQ(form->TopicSlide, -5) << "no slide-in";
    EXPECT_EQ(form->ChapterButtonStates[5], 0);
    EXPECT_FALSE(form->IndexMode);
}

}
