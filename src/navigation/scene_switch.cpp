// The scene switch and the chapter catalogue: every change of scene passes
// through AnClick, which prepares the state for the scene requested.

#include "app/form1.h"
#include "navigation/status_line.h"

#include "navigation/chapter_catalogue.h"
#include "navigation/scene_ids.h"
#include "platform/cp1251.h"
#include "platform/pointer.h"

#include <array>
#include <string_view>

namespace {

struct CatalogueRow {
    std::string_view title;
    int topic_count;
    std::initializer_list<std::string_view> captions;
};

// Status title, index of the last list row, captions in list order.
const std::array<CatalogueRow, 16> Catalogue = { {
    { "", 0, {} },
    { "  Информация об авторах  ", 0, { "Об авторах" } },
    { "  Классический массаж  ", 7,
        { "Техника", "Лечебный", "Реабилитационный", "Перкуссионный", "Органов пищеварения", "Легочный",
            "Сердечно-сосудистый", "Мышечный" } },
    { "  Косметический массаж  ", 3, { "Косметический массаж", "Техника", "Пластический", "Лечебный" } },
    { "  Точечный массаж  ", 15,
        { "Техника", "Гипертония", "Гипотония", "Острый бронхит", "Хронический бронхит", "Бронхиальная астма",
            "Зубная боль", "Головная боль", "Насморк", "Ангина", "Бессонница", "Судороги", "Пневмония", "Грипп",
            "Остеохондроз" } },
    { "  Эротический массаж  ", 0, { "Техника" } },
    { "  Спортивный массаж  ", 3, { "Восстановительный", "Профилактический", "Подготовительный", "Тонусный" } },
    { "  Национальные виды массажа  ", 11,
        { "Шведский", "Финский", "Американский", "Китайский", "Бирманский", "Индийский", "Тибетско-монгольский",
            "Кум-ньяй", "До-ин", "Йогов", "Японский" } },
    { "  Другие виды массажа  ", 18,
        { "Сегментарный", "Самомассаж", "Соединительно-тканный", "Периостальный", "Педиатрический",
            "Гигиенический", "В бане", "Под душем", "Вибрационный", "Вакуумный", "Гидромассаж", "Баночный",
            "Гипотермирующий", "Активирующий дыхание", "Релаксационный", "Анальгезирующий", "Криомассаж",
            "Взаимный" } },
    { "  Массаж в древних цивилизациях  ", 0, { "Древние цивилизации" } },
    { "  Массаж в средневековой европе  ", 0, { "Средневековая Европа" } },
    { "  Массаж у древних славян  ", 0, { "Древние Славяне" } },
    { "  Отечественная школа массажа  ", 0, { "Отечественная школа" } },
    { "  Механизм действия массажа  ", 1, { "Сущность массажа", "Механизм воздействия" } },
    { "  Основы проведения массажа  ", 3,
        { "Условия проведения", "Требования к массажисту", "Подготовка и проведение", "Противопоказания" } },
    { "  Скорая помощь  ", 14,
        { "Головная боль", "Зубная боль", "Насморк", "Ангина", "Бессонница", "Судороги", "Грипп", "Остеохондроз",
            "Самомассаж головы", "Целлюлит", "Скалеоз", "Кишечник", "Глаза", "Похмелье" } },
} };

const std::array<ChapterEntry, 16>& converted_catalogue()
{
    static const std::array<ChapterEntry, 16> chapters = [] {
        std::array<ChapterEntry, 16> out;
        for (std::size_t i = 0; i < Catalogue.size(); ++i) {
            out[i].status_title = platform::utf8_to_cp1251(Catalogue[i].title);
            out[i].topic_count = Catalogue[i].topic_count;
            for (std::string_view caption : Catalogue[i].captions)
                out[i].captions.push_back(platform::utf8_to_cp1251(caption));
        }
        return out;
    }();
    return chapters;
}

}

const ChapterEntry& chapter_entry(int chapter) { return converted_catalogue().at(static_cast<std::size_t>(chapter)); }

void TForm1::AnClick()
{
    SceneTicks = 0;
    MarqueeText.clear();
    TopicScroll = 0;
    TopicStates = {};
    m_services.pointer.hide();
    NeedsRedraw = true;

    if (NextScene == SceneMainMenu) {
        TitleX = 100;
        TitleY = 555;
        StatusTitle = main_menu_title();
        MarqueeTick = 0;
        MarqueeOn = true;
        MenuStates = {};
        LastLine = 0;
        for (std::string& line : PageLines)
            line.clear();
        HintType = 0;
    } else if (is_chapter_scene(NextScene)) {
        const ChapterEntry& chapter = chapter_entry(NextScene);
        StatusTitle = chapter.status_title;
        TopicCount = chapter.topic_count;
        for (std::size_t i = 0; i < chapter.captions.size(); ++i)
            TopicTitles[i] = chapter.captions[i];
    } else if (NextScene == SceneAtlas) {
        AtlasBackState = 0;
        MarqueeOn = false;
    } else if (NextScene == SceneExit) {
        YesState = 0;
        NoState = 0;
        MarqueeOn = false;
    }

    if (NextScene >= 1 && NextScene <= 30) {
        TitleX = 245;
        TitleY = 570;
        MarqueeTick = 0;
        MarqueeOn = true;
        ChapterButtonStates = {};
        TopicSlide = LinkAction == 0 ? 188 : -5;
        TopicBase = 0;
        ResetPage();
        HintType = 0;
    }
    IndexMode = false;
}
