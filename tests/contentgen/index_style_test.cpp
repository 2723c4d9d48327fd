#include "index_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IndexWording, KeywordsNameThingsAndAreTypedAsWritten)
{
    struct Row {
        const char* keyword;
        const char* problem; // part of the message; nullptr: well worded
    };
    Row const rows[] = {
        { "Лёгочные заболевания", "written with ё" },
        { "Вибромассажёр", "written with ё" },
        { "Ёлочка", "written with ё" },
        { "Реабилитационный", "is a bare adjective" },
        { "Анальгезирующий", "is a bare adjective" },
        { "Мобилизационный", "is a bare adjective" },
        { "Тибетско-монгольский", "is a bare adjective" },
        { "Парная", "is a bare adjective" },
        { "Общий гигиенический", "adjectives only" },
        { "Взаимный в спорте", "leaves out the noun" },
        { "Лечебный: когда нельзя", "the subject before «:» is a bare adjective" },
        { "Эротический: техника", "the subject before «:» is a bare adjective" },
        { "Лечебный массаж", nullptr },
        { "Лечебный массаж: курс", nullptr },
        { "Гипертония: массаж", nullptr },
        { "Спорт: запреты", nullptr },
        { "Растирание", nullptr }, // a noun in «-ие»
        { "Орибасий", nullptr }, // a noun in «-ий»
        { "Заблудовский И. В.", nullptr },
        { "Массаж в команде", nullptr },
        { "Лежа на спине", nullptr },
        { "Прием «пиление»", nullptr },
        { "Клавиша Esc", nullptr },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.keyword);
        auto const problem = contentgen::keyword_wording_problem(row.keyword);
        if (!row.problem) {
            EXPECT_FALSE(problem.has_value()) << *problem;
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(row.problem), std::string::npos) << *problem;
    }
}

contentgen::IndexSource entry(int source_line, std::string keyword, std::string target, int line)
{
    return { "index/a.txt", source_line, std::move(keyword), std::move(target), "слова", line };
}

std::vector<std::string> problems_of(const std::vector<contentgen::IndexSource>& index)
{
    std::vector<std::string> found;
    for (auto const& problem : contentgen::index_pattern_problems(index))
        found.push_back(contentgen::format_problem(problem));
    return found;
}

TEST(IndexPattern, AnAspectIsWordedOneWay)
{
    auto const found = problems_of({
        entry(1, "Лечебный массаж: когда нельзя", "s2b1.txt", 25),
        entry(2, "Эротика: нельзя", "s5b0.txt", 60),
        entry(3, "Спорт: запреты", "s6b0.txt", 50),
        entry(4, "Лицо: запреты", "s3b0.txt", 30),
    });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("index/a.txt:2: the aspect «нельзя» is worded «когда нельзя»"), std::string::npos)
        << found[0];
}

TEST(IndexPattern, TheSubjectComesFirst)
{
    std::vector<contentgen::IndexSource> index = {
        entry(1, "Гипертония: массаж", "s2b6.txt", 28),
        entry(2, "Массаж при гипотонии", "s2b6.txt", 53),
        entry(3, "Массаж после инсульта", "s2b2.txt", 46),
        entry(4, "Массаж в бане", "s8b6.txt", 0),
        entry(5, "Массаж груди при кашле", "s15b6.txt", 42),
    };
    auto const found = problems_of(index);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rfind("index/a.txt:2: ", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("index/a.txt:3: ", 0), 0u) << found[1];
    index.erase(index.begin());
    EXPECT_TRUE(problems_of(index).empty()) << "without a «…: массаж» entry the other pattern stands alone";
}

TEST(IndexPattern, TwoEntriesOnOneLineEachSaySomething)
{
    auto const found = problems_of({
        entry(1, "Инсульт", "s2b2.txt", 46),
        entry(2, "Массаж после инсульта", "s2b2.txt", 46),
        entry(3, "Точечный массаж", "s4b0.txt", 2),
        entry(4, "Акупрессура", "s4b0.txt", 2),
        entry(5, "Сотрясение", "s2b0.txt", 64),
        entry(6, "Потряхивание", "s2b0.txt", 64),
        entry(7, "Мигрень", "s4b7.txt", 4),
        entry(8, "Мигрень: точки", "s4b7.txt", 25),
        entry(9, "Насморк", "s4b8.txt", 2),
        entry(10, "Насморк", "s15b2.txt", 2),
    });
    ASSERT_EQ(found.size(), 1u) << "the rest are synonyms, distinct terms, other lines or other pages";
    EXPECT_EQ(found[0].rfind("index/a.txt:2: opens the same line of s2b2.txt as «Инсульт»", 0), 0u) << found[0];
}

}
