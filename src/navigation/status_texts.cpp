// The texts of the status line: each scene's title and the hints of its
// controls, converted once to CP1251.

#include "navigation/status_texts.h"

#include "navigation/scene_ids.h"
#include "platform/encoding/cp1251.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// Main menu: type 1 by item, type 2 by button, type 0 the title.
constexpr std::array<std::string_view, 13> MenuItemHints = {
    "  Классический массаж  ",
    "  Косметический массаж  ",
    "  Точечный массаж  ",
    "  Эротический массаж  ",
    "  Спортивный массаж  ",
    "  Национальные виды массажа  ",
    "  Другие виды массажа  ",
    "  Массаж в древних цивилизациях  ",
    "  Массаж в средневековой Европе  ",
    "  Массаж у древних славян  ",
    "  Отечественная школа массажа  ",
    "  Механизм действия массажа  ",
    "  Основы проведения массажа  ",
};
constexpr std::array<std::string_view, 6> MenuButtonHints = {
    "  Виды и техника массажа  ",
    "  История массажа  ",
    "  Основы массажа  ",
    "  Информация об авторах  ",
    "  Выход в Windows  ",
    "  Скорая помощь  ",
};
constexpr std::string_view MenuTitle = "  Главная страница  ";

// Chapters: the type 0 text and the type 1 texts by row. Where a chapter has
// one text for type 0 and row 0 alike, its row list holds that text alone.
struct ChapterHints {
    std::string_view type0;
    std::initializer_list<std::string_view> rows;
};

const std::array<ChapterHints, 16> ChapterHintTable = { {
    { "", {} },
    { "  Информация об авторах  ", { "  Информация об авторах  " } },
    { "  Классический массаж  ",
        { "  Техника классического массажа  ", "  Лечебный массаж  ", "  Реабилитационный массаж  ",
            "  Перкуссионный массаж  ", "  Массаж органов пищеварения  ",
            "  Массаж при лёгочных заболеваниях  ", "  Массаж при сердечно-сосудистых заболеваниях  ",
            "  Массаж при травмах и заболеваниях мышц  " } },
    { "  Косметический массаж  ",
        { "  Косметический массаж  ", "  Техника косметического массажа  ",
            "  Пластический косметический массаж  ", "  Лечебный косметический массаж  " } },
    { "  Точечный массаж  ",
        { "  Техника точечного массажа  ", "  Точечный массаж при гипертонии  ",
            "  Точечный массаж при гипотонии  ", "  Точечный массаж при остром бронхите  ",
            "  Точечный массаж при хроническом бронхите  ", "  Точечный массаж при бронхиальной астме  ",
            "  Точечный массаж при зубной боли  ", "  Точечный массаж при головной боли  ",
            "  Точечный массаж при насморке  ", "  Точечный массаж при ангине (остром тонзиллите)  ",
            "  Точечный массаж при расстройстве сна  ", "  Точечный массаж при судорогах  ",
            "  Точечный массаж при пневмонии  ", "  Точечный массаж при гриппе  ",
            "  Точечный массаж при остеохондрозе  " } },
    { "  Эротический массаж  ", { "  Эротический массаж  " } },
    { "  Спортивный массаж  ",
        { "  Репаративный (восстановительный) массаж  ", "  Превентивный (профилактический) массаж  ",
            "  Подготовительный (мобилизационный) массаж  ",
            "  Успокаивающий и возбуждающий спортивный массаж  " } },
    { "  Национальные виды  ",
        { "  Шведский массаж  ", "  Финский массаж  ", "  Американский массаж  ", "  Китайский массаж  ",
            "  Бирманский массаж  ", "  Индийский массаж  ", "  Тибетско-монгольский массаж  ",
            "  Кум-ньяй массаж  ", "  Массаж по системе до-ин  ", "  Массаж йогов  ",
            "  Массаж шиатсу японский  " } },
    { "  Другие виды массажа  ",
        { "  Сегментарно-рефлекторный массаж  ", "  Самомассаж  ", "  Соединительно-тканный массаж  ",
            "  Периостальный массаж  ", "  Педиатрический (детский) массаж  ", "  Гигиенический массаж  ",
            "  Массаж в бане  ", "  Массаж под душем  ", "  Вибрационный массаж  ", "  Вакуумный массаж  ",
            "  Водный массаж  ", "  Баночный массаж  ", "  Гипотермирующий (жаропонижающий) массаж  ",
            "  Восстанавливающий дыхание массаж  ", "  Рецептивно-релаксационный массаж  ",
            "  Анальгезирующий массаж  ", "  Криомассаж (массаж льдом)  ", "  Взаимный массаж  " } },
    { "  Массаж в древних цивилизациях  ", { "  Массаж в древних цивилизациях  " } },
    { "  Массаж в средневековой Европе  ", { "  Массаж в средневековой Европе  " } },
    { "  Массаж у древних славян  ", { "  Массаж у древних славян  " } },
    { "  Отечественная школа массажа  ", { "  Отечественная школа массажа  " } },
    { "  Механизм действия массажа  ", { "  Сущность массажа  ", "  Механизм воздействия массажа  " } },
    { "  Основы проведения массажа  ",
        { "  Условия проведения массажа  ", "  Требования, предъявляемые к массажисту  ",
            "  Подготовка и проведение массажа  ", "  Противопоказания  " } },
    { "  Скорая помощь  ",
        { "  Массаж при зубной боли  ", "  Массаж при головной боли  ", "  Массаж при насморке  ",
            "  Массаж при ангине (остром тонзиллите)  ", "  Массаж при расстройстве сна  ",
            "  Массаж при судорогах  ", "  Массаж при гриппе  ", "  Массаж при остеохондрозе  ",
            "  Самомассаж головы  ", "  Массаж при целлюлите  ",
            "  Массаж при искривлении позвоночника (скалеозе)  ", "  Массаж кишечник  ", "  Массаж глаз  ",
            "  Массаж при похмелье  " } },
} };

constexpr std::array<std::string_view, 9> ChapterButtonHints = {
    "  На главную страницу энциклопедии  ",
    "  Выход в Windows  ",
    "  Прокрутка вверх  ",
    "  Прокрутка вниз  ",
    "  Печать на текущем принтере  ",
    "  Индексный поиск  ",
    "  Атлас тела  ",
    "  Предыдущая страница  ",
    "  Следующая страница  ",
};

// Every hint text, converted once.
struct HintTexts {
    std::string menu_title;
    std::array<std::string, 13> menu_items;
    std::array<std::string, 6> menu_buttons;
    std::array<std::string, 16> chapter_type0;
    std::array<std::vector<std::string>, 16> chapter_rows;
    std::array<std::string, 9> chapter_buttons;
};

const HintTexts& hint_texts()
{
    static const HintTexts texts = [] {
        HintTexts t;
        t.menu_title = platform::utf8_to_cp1251(MenuTitle);
        t.menu_items = platform::cp1251_table(MenuItemHints);
        t.menu_buttons = platform::cp1251_table(MenuButtonHints);
        for (std::size_t c = 0; c < ChapterHintTable.size(); ++c) {
            t.chapter_type0[c] = platform::utf8_to_cp1251(ChapterHintTable[c].type0);
            for (std::string_view row : ChapterHintTable[c].rows)
                t.chapter_rows[c].push_back(platform::utf8_to_cp1251(row));
        }
        t.chapter_buttons = platform::cp1251_table(ChapterButtonHints);
        return t;
    }();
    return texts;
}

}

const std::string* status_hint_text(int scene, Hint type, int index)
{
    const HintTexts& t = hint_texts();
    if (scene == SceneMainMenu) {
        if (type == Hint::None)
            return &t.menu_title;
        if (type == Hint::ListItem && index >= 0 && index < static_cast<int>(t.menu_items.size()))
            return &t.menu_items[index];
        if (type == Hint::Button && index >= 0 && index < static_cast<int>(t.menu_buttons.size()))
            return &t.menu_buttons[index];
        return nullptr;
    }
    if (is_chapter_scene(scene)) {
        if (type == Hint::None)
            return &t.chapter_type0[scene];
        if (type == Hint::ListItem && index >= 0 && index < static_cast<int>(t.chapter_rows[scene].size()))
            return &t.chapter_rows[scene][index];
    }
    return nullptr;
}

const std::string* chapter_button_hint(int index)
{
    const HintTexts& t = hint_texts();
    if (index < 0 || index >= static_cast<int>(t.chapter_buttons.size()))
        return nullptr;
    return &t.chapter_buttons[index];
}

const std::string& main_menu_title()
{
    return hint_texts().menu_title;
}
