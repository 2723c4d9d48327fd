#include "content_sources.h"
#include "text_output.h"

#include "platform/encoding/cp1251.h"
#include "platform/encoding/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> to_utf8(const std::vector<std::string>& cp1251_lines)
{
    std::vector<std::string> lines;
    for (auto const& line : cp1251_lines)
        lines.push_back(platform::cp1251_to_utf8(line));
    return lines;
}

TEST(Cp1251Text, EveryLineEndsInCrLf)
{
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::string expected;
    };
    std::vector<Row> const rows = {
        { "none", {}, "" },
        { "one", { "Привет" }, "\xCF\xF0\xE8\xE2\xE5\xF2\r\n" },
        { "blank lines kept", { "", "ab", "" }, "\r\nab\r\n\r\n" },
        { "yo and number sign", { "Ёё №1" },
            "\xA8\xB8 \xB9"
            "1\r\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(contentgen::to_cp1251_crlf(row.lines), row.expected);
    }
}

TEST(Cp1251Text, ProgramReaderSeesTheSourceLines)
{
    // The index counts lines in the UTF-8 source; the program counts them in
    // the converted file. Both must agree, trailing blank lines included.
    for (std::string const source : { "", "одна", "одна\n", "а\nб\n\n", "\n\n", "а\r\nб" }) {
        SCOPED_TRACE(source);
        auto const lines = contentgen::split_lines(source);
        platform::TextFile file(contentgen::to_cp1251_crlf(lines));
        auto const read_back = to_utf8(file.read_lines());
        std::vector<std::string> expected = lines;
        // A CR in the source would end a line early in the program: the validator refuses it.
        if (source.find('\r') != std::string::npos)
            EXPECT_NE(read_back, expected);
        else
            EXPECT_EQ(read_back, expected);
    }
}

TEST(SplitLines, FinalLineFeedEndsTheLastLine)
{
    struct Row {
        std::string text;
        std::vector<std::string> lines;
    };
    std::vector<Row> const rows = {
        { "", {} },
        { "\n", { "" } },
        { "a", { "a" } },
        { "a\nb", { "a", "b" } },
        { "a\nb\n", { "a", "b" } },
        { "a\n\n", { "a", "" } },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(contentgen::split_lines(row.text), row.lines);
    }
}

TEST(AtlasDescription, EndsWithThePageTheRegionOpens)
{
    contentgen::ContentSources sources;
    // Region 3 opens chapter 15, topic 3.
    sources.pages = { { "s15b3.txt", { "МАССАЖ ПРИ АНГИНЕ (ОСТРОМ ТОНЗИЛЛИТЕ)", "", "Текст." }, {}, {} } };
    contentgen::AtlasSource const throat { 3, { "Горло", "Точки на кисти." } };
    EXPECT_EQ(contentgen::atlas_description(throat, sources),
        (std::vector<std::string> { "Горло", "Точки на кисти.", "Открывает: Массаж при ангине (остром тонзиллите)" }));
    contentgen::AtlasSource const face { 1, { "Лицо" } };
    EXPECT_EQ(contentgen::atlas_description(face, sources), std::vector<std::string> { "Лицо" })
        << "no line for a page that does not exist";
}

contentgen::IndexSource entry(std::string keyword, std::string target, int line)
{
    return { "index/a.txt", 1, std::move(keyword), std::move(target), "слова", line };
}

TEST(SearchIndex, RussianOrderWithYoAsYe)
{
    std::vector<contentgen::IndexSource> const index = {
        entry("Яблоко", "s1b0.txt", 1),
        entry("аист", "s1b0.txt", 2),
        entry("Ёлка", "s1b0.txt", 3),
        entry("Ежевика", "s1b0.txt", 4),
        entry("Есть", "s1b0.txt", 5),
        entry("ёж", "s1b0.txt", 6),
        entry("Абрикос", "s2b0.txt", 7),
        entry("Евро", "s1b0.txt", 8),
        entry("Zebra", "s1b0.txt", 9),
        entry("Абрикос", "s3b0.txt", 10),
        entry("Абрикосы", "s1b0.txt", 11),
    };
    std::vector<std::string> keywords;
    std::vector<std::string> targets;
    for (auto const& line : contentgen::search_lines(index)) {
        keywords.push_back(platform::cp1251_to_utf8(line.keyword));
        targets.push_back(line.target);
    }
    std::vector<std::string> const expected
        = { "Zebra", "Абрикос", "Абрикосы", "Евро", "Ежевика", "Ёлка", "Есть", "Яблоко", "аист", "ёж" };
    EXPECT_EQ(keywords, expected);
    ASSERT_EQ(targets.size(), expected.size());
    EXPECT_EQ(targets[1], "s2b0.txt") << "a repeated keyword keeps its first entry";
}

TEST(SearchIndex, FileLinesAreKeywordTargetLine)
{
    std::vector<contentgen::IndexSource> const index = {
        entry("Головная боль", "s15b0.txt", 0),
        entry("Ангина", "s15b3.txt", 12),
    };
    std::string const expected
        = platform::utf8_to_cp1251("Ангина s15b3.txt 12\r\nГоловная боль s15b0.txt 0\r\n");
    EXPECT_EQ(contentgen::search_file_text(index), expected);
    EXPECT_EQ(contentgen::search_file_text({}), "");
}

TEST(SearchIndex, OrderIsStrictAndTotal)
{
    // Ё and Е weigh the same; the bytes then decide, so sorting is reproducible.
    std::string const ye = platform::utf8_to_cp1251("Еж");
    std::string const yo = platform::utf8_to_cp1251("Ёж");
    EXPECT_NE(contentgen::russian_order_less(ye, yo), contentgen::russian_order_less(yo, ye));
    EXPECT_FALSE(contentgen::russian_order_less(ye, ye));
    auto const less = [](const char* a, const char* b) {
        return contentgen::russian_order_less(platform::utf8_to_cp1251(a), platform::utf8_to_cp1251(b));
    };
    EXPECT_TRUE(less("Ёлка", "Ель"));
    EXPECT_TRUE(less("Еда", "Ёж"));
    EXPECT_TRUE(less("Ёж", "Ежевика"));
    EXPECT_FALSE(less("Ежевика", "Ёж"));
}

}
