#include "scratch_folder.h"

#include "content_sources.h"
#include "typeset.h"
#include "validate.h"

#include "platform/encoding/cp1251.h"
#include "platform/freetype/screen_fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using contentgen_test::ScratchFolder;

const platform::GlyphFont& page_font()
{
    static const platform::GlyphFont font
        = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
    return font;
}

// The catalogue as this test knows it: sub-topics with a caption in chapters 1..15.
constexpr std::array<int, 15> captions_per_chapter { 1, 8, 4, 15, 1, 4, 11, 18, 1, 1, 1, 1, 2, 4, 14 };

std::string page_name(int chapter, int topic)
{
    std::string name = "s";
    name += std::to_string(chapter);
    name += 'b';
    name += std::to_string(topic);
    name += ".txt";
    return name;
}

constexpr char valid_page[] = "Заголовок\n"
                              "Смотри _B_ris01.bmp_рисунок 1_ и _v_v01.avi_клип_.\n"
                              "Конец страницы.\n";

// Words of valid_page that index entries open it at.
constexpr std::array<const char*, 3> valid_page_anchors { "Заголовок", "Смотри рисунок", "Конец" };

// index/b.txt: a comment and a blank line, then entries from line 3 on.
constexpr int index_b_first_entry_line = 3;
constexpr int index_b_entries = 50;

std::string index_b(const std::string& extra_line = {})
{
    std::string text = "# second part\n\n";
    for (int k = 0; k < index_b_entries; ++k)
        text += "Слово " + std::to_string(k) + "|s13b" + std::to_string(k % 2) + ".txt|"
            + valid_page_anchors[static_cast<std::size_t>(k % 3)] + "\n";
    if (!extra_line.empty())
        text += extra_line + "\n";
    return text;
}

// facts.txt: a comment, then facts from line 2 on. The first is stated by a
// page through a link's caption and by a picture and a clip; the second by an
// atlas description.
constexpr int facts_first_line = 2;

std::string facts(const std::string& extra_line = {})
{
    std::string text = "# name\tvalue\tfiles\n"
                       "Подпись\tрисунок 1 и клип\ts4b0.txt s2b1.txt ris01.bmp V01.avi\n"
                       "Область\tоткрывает страницу\tatlas20.txt\n";
    if (!extra_line.empty())
        text += extra_line + "\n";
    return text;
}

// A complete pack that meets every rule: every catalogue page, every atlas
// description and 200 distinct keywords.
void write_valid_pack(const ScratchFolder& pack)
{
    pack.write("media.txt",
        "# kind  file  subject\nB  ris01.bmp  Поглаживание спины\nV  v01.avi  Поглаживание спины\n");
    for (int chapter = 1; chapter <= 15; ++chapter) {
        for (int topic = 0; topic < captions_per_chapter[static_cast<std::size_t>(chapter - 1)]; ++topic)
            pack.write("text/" + page_name(chapter, topic), valid_page);
    }
    for (int region = 0; region <= 50; ++region)
        pack.write("atlas/atlas" + std::to_string(region) + ".txt",
            "Область " + std::to_string(region) + "\nЩелчок открывает страницу главы\n");
    std::string index_a;
    for (int k = 0; k < 150; ++k)
        index_a += "Ключ " + std::to_string(k) + " |  s4b" + std::to_string(k % 15) + ".txt | "
            + valid_page_anchors[static_cast<std::size_t>(k % 3)] + "\n";
    pack.write("index/a.txt", index_a);
    pack.write("index/b.txt", index_b());
    pack.write("facts.txt", facts());
}

// Checks the pack as the generator does, after typesetting its pages;
// `adjust` may change the typeset sources first.
std::vector<contentgen::Problem> validate_pack(
    const ScratchFolder& pack, const std::function<void(contentgen::ContentSources&)>& adjust = {})
{
    auto sources = contentgen::load_content(pack.path().string(), page_font());
    if (adjust)
        adjust(sources);
    return contentgen::validate_content(sources, page_font());
}

// Gives page `name` the page file `text` as it stands, untouched by the
// typesetter: the checks of what the typesetter writes see its faults.
std::function<void(contentgen::ContentSources&)> written_as(std::string name, std::string text)
{
    return [name = std::move(name), text = std::move(text)](contentgen::ContentSources& sources) {
        for (auto& page : sources.pages) {
            if (page.name == name)
                page = { name, contentgen::split_lines(text), {}, {} };
        }
    };
}

// A line whose shown text has exactly `extra` more letters than fit the page.
std::string line_with_link(int extra)
{
    std::string const caption = "рисунок";
    std::string filler;
    auto const width
        = [](const std::string& utf8) { return page_font().text_width(platform::utf8_to_cp1251(utf8)); };
    while (width(filler + "м" + caption) <= contentgen::page_width_limit)
        filler += "м";
    for (int i = 0; i < extra; ++i)
        filler += "м";
    return filler + "_B_ris01.bmp_" + caption + "_";
}

std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct Expected {
    std::string file;
    int line;
    std::string fragment; // part of the message
};

struct Case {
    const char* name;
    std::function<void(const ScratchFolder&)> mutate;
    std::vector<Expected> expected; // in report order; empty: the pack still passes
    std::function<void(contentgen::ContentSources&)> adjust {}; // after typesetting
};

void unchanged(const ScratchFolder&) { }

void set_page_line_2(const ScratchFolder& pack, const std::string& line)
{
    pack.write("text/s4b0.txt", "Заголовок\n" + line + "\nСмотри _B_ris01.bmp_рисунок 1_ и клип.\n");
}

// A page whose 25th line, the last of the first screen page, is `line_25`,
// after a blank line; `line_26` (if any) follows on the next screen page, and
// a last line after it.
std::string page_ending_with(const std::string& line_25, const std::string& line_26)
{
    std::string text = repeat("Текст раздела.\n", 23) + "\n" + line_25 + "\n";
    if (!line_26.empty())
        text += line_26 + "\nЕщё текст.\n";
    return text;
}

// The widest keyword of "м" letters that the index column shows, and `extra` letters more.
std::string keyword_of_width(int extra)
{
    auto const width
        = [](const std::string& utf8) { return page_font().text_width(platform::utf8_to_cp1251(utf8)); };
    std::string keyword = "м";
    while (width(keyword + "м") <= contentgen::index_keyword_width_limit)
        keyword += "м";
    return repeat("м", extra) + keyword;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> rows = {
        // pages
        { "LineTooWide", [](auto& p) { set_page_line_2(p, repeat("Ш", 80)); },
            { { "text/s4b0.txt", 2, "pixels wide" } } },
        { "LinkCaptionCountsNotItsMarkup", [](auto& p) { set_page_line_2(p, line_with_link(0)); }, {} },
        { "LinkCaptionMakesLineTooWide", [](auto& p) { set_page_line_2(p, line_with_link(1)); },
            { { "text/s4b0.txt", 2, "pixels wide" } } },
        { "CharacterWithoutCp1251Code", [](auto& p) { set_page_line_2(p, "Стрелка → вправо"); },
            { { "text/s4b0.txt", 2, "column 9: U+2192" } } },
        { "TabCharacter", [](auto& p) { set_page_line_2(p, "Два\tстолбца"); },
            { { "text/s4b0.txt", 2, "control character U+0009" } } },
        { "MalformedUtf8", [](auto& p) { set_page_line_2(p, "Битый \xD0 байт"); },
            { { "text/s4b0.txt", 2, "not UTF-8" } } },
        { "TooManyLines", [](auto& p) { p.write("text/s7b3.txt", repeat("Строка.\n", 310)); },
            { { "text/s7b3.txt", 301, "page file line 301: the page has 310 lines; a page holds at most 300" } } },
        { "ThreeHundredLinesAreFine", [](auto& p) { p.write("text/s7b3.txt", repeat("Строка.\n", 300)); },
            {} },
        { "MoreThanAHundredLinksOnAPage",
            [](auto& p) { p.write("text/s7b3.txt", repeat(repeat("_B_ris01.bmp_р_ ", 5) + "всё.\n", 21)); },
            { { "text/s7b3.txt", 21, "more than 100 links" } } },
        { "AHundredLinksOnEachPageAreFine",
            [](auto& p) { p.write("text/s7b3.txt", repeat(repeat("_B_ris01.bmp_р_ ", 4) + "всё.\n", 30)); },
            {} },
        { "MarkupEndsEarly", [](auto& p) { set_page_line_2(p, "Смотри _B_ris01.bmp_рисунок"); },
            { { "text/s4b0.txt", 2, "column 8: link markup ends before" } } },
        { "MarkupWithoutUnderscoreAfterLetter", [](auto& p) { set_page_line_2(p, "_Bris01.bmp_рис_"); },
            { { "text/s4b0.txt", 2, "right after its kind letter" } } },
        { "EmptyTarget", [](auto& p) { set_page_line_2(p, "_B__рисунок_"); },
            { { "text/s4b0.txt", 2, "empty target" } } },
        { "EmptyCaption", [](auto& p) { set_page_line_2(p, "_B_ris01.bmp__ хвост"); },
            { { "text/s4b0.txt", 2, "empty caption" } } },
        { "UnknownLetter", [](auto& p) { set_page_line_2(p, "_X_ris01.bmp_рисунок_"); },
            { { "text/s4b0.txt", 2, "link letter \"X\"" } } },
        { "CyrillicLetterLookingLikeB", [](auto& p) { set_page_line_2(p, "_В_ris01.bmp_рисунок_"); },
            { { "text/s4b0.txt", 2, "link letter \"В\"" } } },
        { "TargetNotInMediaList", [](auto& p) { set_page_line_2(p, "Текст _b_ris99.bmp_рисунок_"); },
            { { "text/s4b0.txt", 2, "column 7: link target \"ris99.bmp\" is not listed" } } },
        { "TargetOfOtherKind", [](auto& p) { set_page_line_2(p, "_V_ris01.bmp_рисунок_"); },
            { { "text/s4b0.txt", 2, "listed in media.txt as a picture" } } },
        { "SecondLinkOfLineChecked",
            [](auto& p) { set_page_line_2(p, "_B_ris01.bmp_один_ и _B_v01.avi_два_"); },
            { { "text/s4b0.txt", 2,
                "column 22: link target \"v01.avi\" is listed in media.txt as a clip" } } },
        { "RangeWithHyphen", [](auto& p) { set_page_line_2(p, "Держите 10-15 секунд."); },
            { { "text/s4b0.txt", 2, "column 11: a range of numbers is written with an en dash" } } },
        { "RangeWithBlanksAroundDash", [](auto& p) { set_page_line_2(p, "Курс 10 – 15 процедур."); },
            { { "text/s4b0.txt", 2, "column 9: a range" } } },
        { "RangeWithEmDash", [](auto& p) { set_page_line_2(p, "В 1887—1964 годах."); },
            { { "text/s4b0.txt", 2, "column 7: a range" } } },
        { "EnDashRangeAndWordHyphensAreFine",
            [](auto& p) { set_page_line_2(p, "Хэ-гу: 2–3 минуты, в 1920–1930-е годы, С3–С4."); }, {} },
        { "TwoBlanksInARow", [](auto& p) { set_page_line_2(p, "Два  пробела"); },
            { { "text/s4b0.txt", 2, "column 4: two blanks in a row" } } },
        { "IndentIsNotTwoBlanks", [](auto& p) { set_page_line_2(p, "   продолжение пункта"); }, {} },
        { "ListItemWithHyphen", [](auto& p) { set_page_line_2(p, "  - пункт списка"); },
            { { "text/s4b0.txt", 2, "column 3: a list item begins with \"•\"" } } },
        { "ListItemWithEnDash", [](auto& p) { set_page_line_2(p, "– пункт списка"); },
            { { "text/s4b0.txt", 2, "column 1: a list item" } } },
        { "StraightQuotes", [](auto& p) { set_page_line_2(p, "Слово \"массаж\""); },
            { { "text/s4b0.txt", 2, "column 7: quotes are written «ёлочки»" } } },
        { "RomanRangeWithHyphen", [](auto& p) { set_page_line_2(p, "При III-IV степени."); },
            { { "text/s4b0.txt", 2, "column 8: a range of numbers is written with an en dash" } } },
        { "RomanRangeWithBlanksAroundEmDash", [](auto& p) { set_page_line_2(p, "В VII — XII веках."); },
            { { "text/s4b0.txt", 2, "column 7: a range" } } },
        { "CompoundWrittenTwoWays",
            [](auto& p) {
                set_page_line_2(p, "Соединительнотканный массаж лечит.");
                p.write("text/s2b2.txt", "Заголовок\nСоединительно-тканного массажа курс.\nКонец.\n");
            },
            { { "text/s4b0.txt", 2,
                "\"соединительнотканный\" is written \"соединительно-тканного\" in text/s2b2.txt:2" } } },
        { "RomanEnDashRangeAndLatinHyphensAreFine",
            [](auto& p) { set_page_line_2(p, "В XV–XVI веках, I–II стадия; CC BY-SA, ID-карта."); }, {} },
        // page layout, as the typesetter must never write it
        { "HeadingEndsAScreenPage", unchanged,
            { { "text/s7b3.txt", 25,
                "the heading \"Противопоказания\" has 0 line(s) of its text under it at the foot of screen "
                "page 1" } },
            written_as("s7b3.txt", page_ending_with("Противопоказания", "Общие противопоказания.")) },
        { "HeadingBeforeNumberedStepsEndsAScreenPage", unchanged,
            { { "text/s7b3.txt", 25, "at the foot of screen page 1" } },
            written_as("s7b3.txt", page_ending_with("Техника выполнения", "1. Пациент лежит.")) },
        { "HeadingEndsTheSecondScreenPage", unchanged, { { "text/s7b3.txt", 50, "screen page 2" } },
            written_as("s7b3.txt", repeat("Текст.\n", 25) + page_ending_with("Точки", "• Хэ-гу.")) },
        { "HeadingWithOneLineOfItsTextAtTheFoot", unchanged,
            { { "text/s7b3.txt", 24, "the heading \"Точки\" has 1 line(s)" } },
            written_as("s7b3.txt",
                repeat("Текст.\n", 22) + "\nТочки\n• Хэ-гу — на кисти.\n• Цзу-сань-ли — на голени.\nКонец.\n") },
        { "HeadingWithItsOnlyLineAtTheFootIsFine", unchanged, {},
            written_as("s7b3.txt", repeat("Текст.\n", 22) + "\nТочки\nОдна строка.\n\nДальше.\nЕщё.\n") },
        { "HeadingOpeningTheNextScreenPageIsFine", unchanged, {},
            written_as("s7b3.txt", page_ending_with("", "Противопоказания\nОбщие.\nЧастные.")) },
        { "ParagraphRunningOnToTheNextPageIsFine", unchanged, {},
            written_as("s7b3.txt", page_ending_with("Палец плавно, без", "рывков погружают.")) },
        { "LastLineOfTheFileIsNoHeading", unchanged, {}, written_as("s7b3.txt", page_ending_with("Конец", "")) },
        { "LineEndsInAOneLetterWord", unchanged,
            { { "text/s7b3.txt", 1, "the line ends in the one-letter word \"в\"" } },
            written_as("s7b3.txt", "Массаж проводят в\nтёплом кабинете.\n") },
        { "LineEndsInAnInitial", unchanged, { { "text/s7b3.txt", 1, "one-letter word \"В.\"" } },
            written_as("s7b3.txt", "Метод описал И. В.\nЗаблудовский.\n") },
        { "NumberPartedFromItsUnit", unchanged,
            { { "text/s7b3.txt", 1, "the number \"10–15\" is parted from the word after it" } },
            written_as("s7b3.txt", "Курс — 10–15\nпроцедур.\n") },
        { "RomanNumberPartedFromItsNoun", unchanged, { { "text/s7b3.txt", 1, "the number \"XIX\"" } },
            written_as("s7b3.txt", "В начале XIX\nвека.\n") },
        { "LineBeginsWithADash", unchanged,
            { { "text/s7b3.txt", 2, "a list item begins with" }, { "text/s7b3.txt", 1, "may not begin with the dash" } },
            written_as("s7b3.txt", "Массаж\n— метод лечения.\n") },
        { "ItemContinuedAfterAOneLetterWord", unchanged, { { "text/s7b3.txt", 2, "one-letter word \"и\"" } },
            written_as("s7b3.txt", "Приёмы:\n• поглаживание и\n  растирание.\n") },
        { "BlockEndingInAOneLetterWordIsFine", unchanged, {},
            written_as("s7b3.txt", "Банки, веники и т. д.\n• Поглаживание 5\n• Растирание.\n") },
        { "FinalPageHoldsOneLine", unchanged,
            { { "text/s7b3.txt", 26, "the final screen page 2 holds this line alone" } },
            written_as("s7b3.txt", repeat("Текст.\n", 25) + "Последняя строка.\n") },
        { "FinalPageHoldingTwoLinesIsFine", unchanged, {},
            written_as("s7b3.txt", repeat("Текст.\n", 24) + "\nПредпоследняя.\nПоследняя.\n") },
        { "TypesetLayoutFaultNamesTheWrittenLine", unchanged,
            { { "text/s7b3.txt", 2, "page file line 1: the line ends in the one-letter word \"в\"" } },
            [](contentgen::ContentSources& sources) {
                for (auto& page : sources.pages) {
                    if (page.name == "s7b3.txt")
                        page = { page.name, { "Массаж проводят в", "тёплом кабинете." },
                            { "Заголовок", "Массаж проводят в тёплом кабинете." }, { 2, 2 } };
                }
            } },
        // index
        { "KeywordAsWideAsTheColumn",
            [](auto& p) { p.write("index/b.txt", index_b(keyword_of_width(0) + "|s4b0.txt|Смотри")); }, {} },
        { "KeywordWiderThanTheColumn",
            [](auto& p) { p.write("index/b.txt", index_b(keyword_of_width(1) + "|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "the index column shows 151" } } },
        { "KeywordWithHyphenRange", [](auto& p) { p.write("index/b.txt", index_b("Курс 10-15|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "keyword, column 8: a range" } } },
        { "EmptyKeyword", [](auto& p) { p.write("index/b.txt", index_b(" |s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "empty keyword" } } },
        { "KeywordWithBlankAndLatinS",
            [](auto& p) { p.write("index/b.txt", index_b("Массаж stone|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "blank followed by a Latin \"s\"" } } },
        { "KeywordWithYo", [](auto& p) { p.write("index/b.txt", index_b("Лёгкие|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "written with ё" } } },
        { "KeywordABareAdjective", [](auto& p) { p.write("index/b.txt", index_b("Лечебный|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "a bare adjective" } } },
        { "EntryRepeatingAnotherOnItsLine",
            [](auto& p) { p.write("index/b.txt", index_b("Ключ 5 особый|s4b5.txt|Конец")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "opens the same line of s4b5.txt as «Ключ 5» (index/a.txt:6)" } } },
        { "TargetPageMissing", [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b99.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "\"s4b99.txt\" does not exist" } } },
        { "TargetChapterOutOfRange",
            [](auto& p) {
                p.write("text/s16b0.txt", valid_page);
                p.write("index/b.txt", index_b("Ключ|s16b0.txt|Смотри"));
            },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "not a chapter page name" } } },
        { "TargetNotAPageName", [](auto& p) { p.write("index/b.txt", index_b("Ключ|media.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "not a chapter page name" } } },
        { "AnchorNotOnThePage", [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b0.txt|Массаж")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "the words \"Массаж\" are not on the page \"s4b0.txt\"" } } },
        { "AnchorReadAsTheLinkShowsIt",
            [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b0.txt|ris01.bmp")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "are not on the page" } } },
        { "AnchorInALinkCaption", [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b0.txt|рисунок 1 и клип")); },
            {} },
        { "EmptyAnchor", [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b0.txt|")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "no words of the page" } } },
        { "EntryOpensAPageOnTheFirstLineOfItsItem",
            [](auto& p) { p.write("index/b.txt", index_b("Ключ|s7b3.txt|Ин-сян")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "the words \"Ин-сян\" land on line 24, the last of screen page 1, and their item goes on" } },
            written_as("s7b3.txt",
                repeat("Текст.\n", 23) + "\n1. Ин-сян — в носогубной\n   складке.\nКонец.\n") },
        { "EntryOnTheLastLineOfAOneLineItemIsFine",
            [](auto& p) { p.write("index/b.txt", index_b("Ключ|s7b3.txt|Инь-тан")); }, {},
            written_as("s7b3.txt", repeat("Текст.\n", 23) + "\n3. Инь-тан — между бровями.\nКонец.\nСовсем конец.\n") },
        { "IndexLineWithTwoFields", [](auto& p) { p.write("index/b.txt", index_b("Ключ|s4b0.txt")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries, "three fields" } } },
        { "TooFewDistinctKeywords",
            [](auto& p) {
                std::string text = index_b();
                auto const at = text.find("Слово 7|");
                text.replace(at, std::string("Слово 7").size(), "Слово 6");
                p.write("index/b.txt", text);
            },
            { { "index/b.txt", index_b_first_entry_line + 7, "already the entry of index/b.txt:9" },
                { "index", 0, "199 distinct keywords" } } },
        { "KeywordRepeatedInAnotherFile",
            [](auto& p) { p.write("index/b.txt", index_b("Ключ 5|s4b0.txt|Смотри")); },
            { { "index/b.txt", index_b_first_entry_line + index_b_entries,
                "\"Ключ 5\" is already the entry of index/a.txt:6" } } },
        // atlas
        { "AtlasLineTooWide",
            [](auto& p) { p.write("atlas/atlas3.txt", "Горло\n" + repeat("Ш", 110) + "\n"); },
            { { "atlas/atlas3.txt", 2, "the atlas shows 779" } } },
        { "AtlasTooManyLines", [](auto& p) { p.write("atlas/atlas4.txt", "1\n2\n3\n4\n5\n"); },
            { { "atlas/atlas4.txt", 5, "5 lines; the atlas shows 5, the last of them naming the page" } } },
        { "AtlasFourLinesAreFine", [](auto& p) { p.write("atlas/atlas4.txt", "1\n2\n3\n4\n"); }, {} },
        { "AtlasLeadWrittenByHand",
            [](auto& p) { p.write("atlas/atlas4.txt", "Грудь\nСм.: Классический массаж — Легочный\n"); },
            { { "atlas/atlas4.txt", 2, "written by the generator" } } },
        { "AtlasLeadLineTooWide",
            [](auto& p) { p.write("text/s15b3.txt", repeat("Очень длинный заголовок ", 5) + "страницы\nТекст.\n"); },
            { { "atlas/atlas3.txt", 3, "the line the generator adds is" } } },
        { "AtlasDescriptionMissing", [](auto& p) { p.remove("atlas/atlas7.txt"); },
            { { "atlas/atlas7.txt", 0, "region 7 has no description" } } },
        { "AtlasRegionBeyondTable", [](auto& p) { p.write("atlas/atlas51.txt", "Лишняя\n"); },
            { { "atlas/atlas51.txt", 0, "no atlas region 51" } } },
        { "AtlasRegionPageMissing", [](auto& p) { p.remove("text/s15b9.txt"); },
            { { "atlas/atlas39.txt", 0, "opens text/s15b9.txt" },
                { "atlas/atlas40.txt", 0, "opens text/s15b9.txt" },
                { "text/s15b9.txt", 0, "sub-topic 9 of chapter 15" } } },
        { "AtlasStraightQuotes", [](auto& p) { p.write("atlas/atlas5.txt", "Живот\n\"Кишечник\"\n"); },
            { { "atlas/atlas5.txt", 2, "column 1: quotes" } } },
        // catalogue
        { "CataloguePageMissing", [](auto& p) { p.remove("text/s8b17.txt"); },
            { { "text/s8b17.txt", 0, "sub-topic 17 of chapter 8" } } },
        { "ReachableOnlyFromIndexStillRequired", [](auto& p) { p.remove("text/s2b7.txt"); },
            { { "text/s2b7.txt", 0, "sub-topic 7 of chapter 2" } } },
        // media list
        { "MediaKindUnknown",
            [](auto& p) {
                p.write("media.txt",
                    "B ris01.bmp Поглаживание\nV v01.avi Поглаживание\nX ris02.bmp Растирание\n");
            },
            { { "media.txt", 3, "B (picture) or V (clip)" } } },
        { "MediaNameWithUnderscore",
            [](auto& p) {
                p.write("media.txt",
                    "B ris01.bmp Поглаживание\nV v01.avi Поглаживание\nB ris_2.bmp Растирание\n");
            },
            { { "media.txt", 3, "no \"_\"" } } },
        { "MediaListedTwice",
            [](auto& p) {
                p.write("media.txt",
                    "B ris01.bmp Поглаживание\nV v01.avi Поглаживание\nB RIS01.bmp Растирание\n");
            },
            { { "media.txt", 3, "listed twice" } } },
        // facts
        { "FactStatedAcrossLineBreakAndIndent",
            [](auto& p) {
                p.write("text/s4b0.txt", "Заголовок\nСмотри _B_ris01.bmp_рисунок 1_\n   и клип.\n");
            },
            {} },
        { "FactMissingFromPage", [](auto& p) { p.write("text/s2b1.txt", "Смотри рисунок 2 и клип.\n"); },
            { { "facts.txt", facts_first_line,
                "s2b1.txt does not state \"Подпись\" as \"рисунок 1 и клип\"" } } },
        { "FactMissingFromAtlas",
            [](auto& p) { p.write("atlas/atlas20.txt", "Шея\nЩелчок ведёт в главу\n"); },
            { { "facts.txt", facts_first_line + 1, "atlas20.txt does not state" } } },
        { "FactNamesUnknownFile",
            [](auto& p) { p.write("facts.txt", facts("Время\tрисунок 1\ts4b0.txt s4b99.txt ris99.bmp")); },
            { { "facts.txt", facts_first_line + 2, "\"s4b99.txt\" is neither a page" },
                { "facts.txt", facts_first_line + 2, "\"ris99.bmp\" is neither" } } },
        { "FactListedTwice", [](auto& p) { p.write("facts.txt", facts("Область\tрисунок 1\ts4b0.txt")); },
            { { "facts.txt", facts_first_line + 2, "\"Область\" is listed twice" } } },
        { "FactValueWithHyphenRange",
            [](auto& p) { p.write("facts.txt", facts("Время\t5-15 минут\tris01.bmp")); },
            { { "facts.txt", facts_first_line + 2, "value, column 2: a range" } } },
        { "FactLineWithoutFiles", [](auto& p) { p.write("facts.txt", facts("Время\t5–15 минут")); },
            { { "facts.txt", facts_first_line + 2, "separated by tabs" } } },
    };
    return rows;
}

class ValidatorRule : public testing::TestWithParam<std::size_t> { };

TEST(Validator, ValidPackPasses)
{
    ScratchFolder pack;
    write_valid_pack(pack);
    auto const problems = validate_pack(pack);
    for (auto const& problem : problems)
        ADD_FAILURE() << "unexpected: " << contentgen::format_problem(problem);
}

TEST(Validator, EmptyFolderReportsWhatIsMissing)
{
    ScratchFolder pack;
    auto const problems = validate_pack(pack);
    auto const has = [&](const std::string& file, const std::string& fragment) {
        for (auto const& problem : problems) {
            if (problem.file == file && problem.message.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has("media.txt", "missing"));
    EXPECT_TRUE(has("index", "0 distinct keywords"));
    EXPECT_TRUE(has("text/s1b0.txt", "missing"));
    EXPECT_TRUE(has("text/s15b13.txt", "missing"));
    EXPECT_TRUE(has("atlas/atlas50.txt", "no description"));
}

TEST_P(ValidatorRule, ReportsFileAndLine)
{
    Case const& row = cases()[GetParam()];
    ScratchFolder pack;
    write_valid_pack(pack);
    row.mutate(pack);
    auto const problems = validate_pack(pack, row.adjust);
    std::string got;
    for (auto const& problem : problems)
        got += "\n  " + contentgen::format_problem(problem);
    ASSERT_EQ(problems.size(), row.expected.size()) << "got:" << got;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].file, row.expected[i].file) << got;
        EXPECT_EQ(problems[i].line, row.expected[i].line) << got;
        EXPECT_NE(problems[i].message.find(row.expected[i].fragment), std::string::npos)
            << "expected \"" << row.expected[i].fragment << "\" in:" << got;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ValidatorRule, testing::Range<std::size_t>(0, cases().size()),
    [](const testing::TestParamInfo<std::size_t>& info) { return std::string(cases()[info.param].name); });

}
