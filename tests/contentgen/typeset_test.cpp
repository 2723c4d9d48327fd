#include "content_sources.h"
#include "markup_check.h"
#include "typeset.h"

#include "platform/encoding/cp1251.h"
#include "platform/freetype/screen_fonts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using contentgen::BlockKind;
using contentgen::PageSource;

const platform::GlyphFont& page_font()
{
    static const platform::GlyphFont font
        = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
    return font;
}

int shown_width(const std::string& line)
{
    return page_font().text_width(platform::utf8_to_cp1251(contentgen::scan_markup(line).shown));
}

TEST(BreakFault, WordsThatStayTogether)
{
    struct Row {
        const char* before;
        const char* after;
        const char* fault; // part of the reason; nullptr: a line may end between them
    };
    Row const rows[] = {
        { "в", "кабинете", "one-letter word \"в\"" },
        { "И", "растирание", "one-letter word \"И\"" },
        { "(с", "валиком", "one-letter word \"с\"" },
        { "«а", "также»", "one-letter word \"а\"" },
        { "В.", "Заблудовский", "one-letter word \"В.\"" },
        { "т.", "д.", "one-letter word \"т.\"" },
        { "10–15", "процедур", "the number \"10–15\"" },
        { "1,5–2", "часа", "the number \"1,5–2\"" },
        { "(30", "секунд)", "the number \"30\"" },
        { "1930-е", "годы", "the number \"1930-е\"" },
        { "XIX", "века", "the number \"XIX\"" },
        { "III–IV", "степени", "the number \"III–IV\"" },
        { "5", "%", "stays with the number" },
        { "массаж", "—", "begin with the dash" },
        { "см.", "рисунок", "abbreviation \"см.\"" },
        { "(см.", "рисунок", "abbreviation \"см.\"" },
        { "№", "5", "\"№\"" },
        { "(1776–1831),", "один", nullptr },
        { "раза.", "Затем", nullptr },
        { "5.", "Далее", nullptr },
        { "массаж", "лица", nullptr },
        { "на", "спине", nullptr },
        { "рисунке 12", "при", nullptr },
        { "С3–С4", "сегментов", nullptr },
        { "—", "это", nullptr },
        { "Вена", "и", nullptr },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " | " + row.after);
        auto const fault = contentgen::break_fault(row.before, row.after);
        if (!row.fault) {
            EXPECT_FALSE(fault.has_value()) << *fault;
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(row.fault), std::string::npos) << *fault;
    }
}

TEST(BlockKind, ReadFromTheSourceLine)
{
    struct Row {
        const char* line;
        BlockKind kind;
        std::size_t indent;
    };
    Row const rows[] = {
        { "", BlockKind::Blank, 0 },
        { "   ", BlockKind::Blank, 0 },
        { "Показания", BlockKind::Heading, 0 },
        { "ТОЧЕЧНЫЙ МАССАЖ", BlockKind::Heading, 0 },
        { "Массаж лечит.", BlockKind::Paragraph, 0 },
        { "Показания:", BlockKind::Paragraph, 0 },
        { "Техника (массаж спины)", BlockKind::Heading, 0 },
        { "Смотри _B_ris01.bmp_рисунок 1_", BlockKind::Heading, 0 },
        { "• поглаживание;", BlockKind::ListItem, 2 },
        { "3. Пациент лежит.", BlockKind::ListItem, 3 },
        { "12. Пациент встаёт.", BlockKind::ListItem, 4 },
        { "1,5 цуня выше складки.", BlockKind::Paragraph, 0 },
        { "1920 год.", BlockKind::Paragraph, 0 },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(contentgen::block_kind(row.line), row.kind);
        EXPECT_EQ(contentgen::hanging_indent(row.line), row.indent);
    }
}

// At every measure from the widest unbreakable run (a link's caption with the
// word before it) to full, no line ends where the rules forbid,
// every line fits, a list item's later lines hang under its text, and the
// words come out whole and in order.
TEST(WrapBlock, KeepsTheRulesAtEveryMeasure)
{
    std::vector<std::string> const blocks = {
        "Массаж проводят в тёплом кабинете и с чистыми руками, а пациент лежит у стены к окну, о чём я и "
        "говорю в начале.",
        "Курс — 10–15 процедур, по 2–3 минуты на бедро, в XIX веке и в 1920–1930-е годы, при III–IV степени, "
        "раствор 5 %.",
        "Метод описали И. В. Заблудовский и А. Е. Щербак (см. рисунок 20), а развил его А. Ф. Вербов.",
        "• Смотри _B_ris12.bmp_рисунок 12_ и _V_v01.avi_видеофрагмент о поглаживании_ в конце раздела о "
        "точках лица.",
        "12. Пункт списка с длинным текстом, который переносится на несколько строк подряд — и ещё раз.",
    };
    for (auto const& block : blocks) {
        auto const words = contentgen::words_with_markup(block);
        std::size_t const hang = contentgen::hanging_indent(block);
        for (int measure = 220; measure <= contentgen::text_measure; measure += 3) {
            SCOPED_TRACE(block + " at " + std::to_string(measure));
            auto const lines = contentgen::wrap_block(block, page_font(), measure);
            std::vector<std::string> rewrapped;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(shown_width(lines[i]), measure) << lines[i];
                if (i > 0 && hang > 0) {
                    EXPECT_EQ(lines[i].find_first_not_of(' '), hang) << lines[i];
                }
                auto const line_words = contentgen::words_with_markup(lines[i]);
                rewrapped.insert(rewrapped.end(), line_words.begin(), line_words.end());
                if (i + 1 < lines.size()) {
                    auto const next_words = contentgen::words_with_markup(lines[i + 1]);
                    auto const fault = contentgen::break_fault(contentgen::scan_markup(line_words.back()).shown,
                        contentgen::scan_markup(next_words.front()).shown);
                    EXPECT_FALSE(fault.has_value()) << lines[i] << " / " << lines[i + 1] << ": " << *fault;
                }
            }
            EXPECT_EQ(rewrapped, words);
        }
    }
}

TEST(WrapBlock, BlankBlockIsOneBlankLine)
{
    EXPECT_EQ(contentgen::wrap_block("", page_font()), std::vector<std::string> { "" });
}

// ---- Pages ----------------------------------------------------------------------------------

std::vector<std::string> one_liners(int count, const std::string& stem = "Строка")
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(stem + " " + std::to_string(i + 1) + ".");
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A paragraph of distinct words that wraps to `count` lines at the measure.
std::string paragraph_of(std::size_t count)
{
    std::string text;
    for (int word = 1;; ++word) {
        std::string const next = text + (text.empty() ? "" : " ") + "слово" + std::to_string(word);
        if (contentgen::wrap_block(next + ".", page_font()).size() > count)
            return text + ".";
        text = next;
    }
}

PageSource typeset(const std::vector<std::string>& source, const std::vector<std::string>& anchors = {})
{
    PageSource page { "s7b3.txt", {}, source, {} };
    contentgen::typeset_page(page, anchors, page_font());
    return page;
}

std::size_t index_of(const PageSource& page, const std::string& line)
{
    auto const at = std::find(page.lines.begin(), page.lines.end(), line);
    return static_cast<std::size_t>(at - page.lines.begin());
}

TEST(TypesetPage, ShortPageIsItsBlocksInOrder)
{
    auto const page = typeset({ "Заголовок", "Текст раздела.", "", "• Пункт.", "", "" });
    EXPECT_EQ(page.lines, (std::vector<std::string> { "Заголовок", "Текст раздела.", "", "• Пункт." }));
    EXPECT_EQ(page.origin, (std::vector<int> { 1, 2, 3, 4 })) << "trailing blank lines are left out";
}

TEST(TypesetPage, HeadingAtThePageFootMovesWithTwoLinesOfItsText)
{
    auto const page = typeset(one_liners(22) + std::vector<std::string> { "", "Заголовок", "Первая.", "Вторая." });
    EXPECT_EQ(index_of(page, "Заголовок"), 25u);
    EXPECT_EQ(page.lines[23], "");
    EXPECT_EQ(page.lines[24], "");
    EXPECT_EQ(page.origin[24], 0) << "a blank that fills the page comes from no source line";
    EXPECT_EQ(page.origin[25], 24);
}

TEST(TypesetPage, HeadingWithAllItsTextAtTheFootStays)
{
    auto const page
        = typeset(one_liners(22) + std::vector<std::string> { "", "Заголовок", "Одна.", "", "Дальше.", "Ещё." });
    EXPECT_EQ(index_of(page, "Заголовок"), 23u);
    EXPECT_EQ(index_of(page, "Дальше."), 25u) << "the blank line that would open page 2 is left out";
}

TEST(TypesetPage, ParagraphLeavesNoSingleLineAtEitherSideOfABreak)
{
    {
        SCOPED_TRACE("a first line alone at the foot");
        std::string const block = paragraph_of(3);
        auto const page = typeset(one_liners(24) + std::vector<std::string> { block });
        EXPECT_EQ(page.lines[24], "");
        EXPECT_EQ(page.lines[25], contentgen::wrap_block(block, page_font())[0]);
    }
    {
        SCOPED_TRACE("a last line alone at the top");
        std::string const block = paragraph_of(3);
        auto const page = typeset(one_liners(23) + std::vector<std::string> { block, "Конец.", "Всё." });
        EXPECT_EQ(page.lines[25], contentgen::wrap_block(block, page_font())[0]);
    }
    {
        SCOPED_TRACE("four lines part two and two");
        std::string const block = paragraph_of(4);
        auto const page = typeset(one_liners(22) + std::vector<std::string> { block });
        auto const wrapped = contentgen::wrap_block(block, page_font());
        EXPECT_EQ(page.lines[22], wrapped[0]);
        EXPECT_EQ(page.lines[23], wrapped[1]);
        EXPECT_EQ(page.lines[24], "");
        EXPECT_EQ(page.lines[25], wrapped[2]);
    }
}

TEST(TypesetPage, FinalPageNeverHoldsASingleLine)
{
    {
        SCOPED_TRACE("one line too many");
        auto const page = typeset(one_liners(26));
        ASSERT_EQ(page.lines.size(), 27u);
        EXPECT_EQ(page.lines[24], "");
        EXPECT_EQ(page.lines[25], "Строка 25.");
    }
    {
        SCOPED_TRACE("the last section moves whole when it fits a page");
        auto const page = typeset(
            one_liners(18) + std::vector<std::string> { "", "Точки" } + one_liners(6, "• Точка"));
        EXPECT_EQ(index_of(page, "Точки"), 25u);
        EXPECT_EQ(page.lines[18], "");
        EXPECT_EQ(page.lines.size(), 32u);
    }
}

TEST(TypesetPage, IndexAnchorNeverEndsAPageWhileItsItemGoesOn)
{
    std::string const block = paragraph_of(8);
    auto const wrapped = contentgen::wrap_block(block, page_font());
    // Laid out freely, line 4 of the paragraph is the last line of page 1.
    auto const free = typeset(one_liners(20) + std::vector<std::string> { block, "Конец.", "Всё." });
    ASSERT_EQ(free.lines[24], wrapped[4]);
    std::string const anchor = contentgen::words_with_markup(wrapped[4]).front();
    EXPECT_EQ(contentgen::anchor_line(free, anchor), 24);

    auto const kept = typeset(one_liners(20) + std::vector<std::string> { block, "Конец.", "Всё." }, { anchor });
    EXPECT_EQ(contentgen::anchor_line(kept, anchor), 25);
    EXPECT_EQ(kept.lines[24], "");
}

TEST(AnchorLine, BlockThatBeginsWithTheWordsComesFirst)
{
    auto const page = typeset({ "Приёмы: Поглаживание и растирание.", "", "Поглаживание ведут к узлам.",
        "Поглаживание",
        "Ладонь скользит по коже (_B_ris01.bmp_рисунок 1_).", "1. Ин-сян — парная точка.",
        "Растирание" });
    struct Row {
        const char* anchor;
        std::optional<int> line;
    };
    Row const rows[] = {
        { "Поглаживание", 3 }, // the heading, not the mention or the paragraph before it
        { "Поглаживание ведут", 2 }, // the first block that begins with the words
        { "растирание", 0 }, // no block begins with them: where they first appear
        { "Растирание", 6 },
        { "Ин-сян", 5 }, // a list item's marker aside
        { "1. Ин-сян", 5 },
        { "рисунок 1", 4 }, // as the link shows it
        { "ris01.bmp", std::nullopt },
        { "Разминание", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.anchor);
        EXPECT_EQ(contentgen::anchor_line(page, row.anchor), row.line);
    }
}

TEST(AnchorLine, WordsRunningOverALineBreakAreFound)
{
    std::string const block = paragraph_of(3);
    auto const page = typeset({ block });
    auto const wrapped = contentgen::wrap_block(block, page_font());
    std::string const last_word = contentgen::words_with_markup(wrapped[0]).back();
    std::string const first_word = contentgen::words_with_markup(wrapped[1]).front();
    EXPECT_EQ(contentgen::anchor_line(page, last_word + " " + first_word), 0);
    EXPECT_EQ(contentgen::anchor_line(page, first_word), 1);
}

TEST(TypesetPages, IndexEntriesGetTheLinesTheirAnchorsLandOn)
{
    contentgen::ContentSources sources;
    sources.pages = { PageSource { "s4b0.txt", {}, one_liners(30) + std::vector<std::string> { "Точки" }, {} } };
    sources.index = {
        { "index/a.txt", 1, "Точки", "s4b0.txt", "Точки", -1 },
        { "index/a.txt", 2, "Строка", "s4b0.txt", "Строка 27.", -1 },
        { "index/a.txt", 3, "Нет слов", "s4b0.txt", "Массаж", 7 },
        { "index/a.txt", 4, "Нет страницы", "s4b1.txt", "Точки", 7 },
    };
    contentgen::typeset_pages(sources, page_font());
    EXPECT_EQ(sources.index[0].line, 30);
    EXPECT_EQ(sources.index[1].line, 26);
    EXPECT_EQ(sources.index[2].line, -1);
    EXPECT_EQ(sources.index[3].line, -1);
}

}
