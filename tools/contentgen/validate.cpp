#include "validate.h"

#include "index_style.h"
#include "markup_check.h"
#include "russian_text.h"
#include "text_output.h"
#include "typeset.h"

#include "content/atlas_regions.h"
#include "content/chapter_catalogue.h"
#include "content/page_files.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace contentgen {

namespace {

constexpr int chapter_count = static_cast<int>(content::Catalogue.size()) - 1;

std::string code_point_name(char32_t code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

// What keeps a line from being stored as CP1251 text, with the character's position.
std::optional<std::string> character_problem(std::string_view text)
{
    std::size_t pos = 0;
    int column = 1;
    while (pos < text.size()) {
        auto const start = pos;
        auto const code = platform::next_utf8_character(text, pos);
        std::string const where = "column " + std::to_string(column) + ": ";
        if (!code)
            return where + "bytes that are not UTF-8";
        if (*code < 0x20 || *code == 0x7F)
            return where + "control character " + code_point_name(*code) + " (a tab or CR?)";
        if (!platform::unicode_to_cp1251(*code) || *code == 0x98)
            return where + code_point_name(*code) + " \"" + std::string(text.substr(start, pos - start))
                + "\" has no CP1251 code";
        ++column;
    }
    return std::nullopt;
}

// Where the typography of a line breaks the house style, with the character's
// position: a range of numbers, Arabic or Roman, takes an en dash without
// blanks ("5–15", "III–IV"), blanks come one at a time after the indent,
// quotes are «ёлочки», and (on pages) a list item begins with "•".
enum class LineKind {
    Page,
    Other,
};

std::optional<std::string> typography_problem(std::string_view text, LineKind kind)
{
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        auto const code = platform::next_utf8_character(text, pos);
        if (!code)
            return std::nullopt; // character_problem reports it
        chars.push_back(*code);
    }
    auto const where = [](std::size_t index) { return "column " + std::to_string(index + 1) + ": "; };
    auto const is_digit = [&](std::size_t index) {
        return index < chars.size() && chars[index] >= U'0' && chars[index] <= U'9';
    };
    auto const is_roman = [&](std::size_t index) {
        return index < chars.size()
            && std::u32string_view(U"IVXLCDM").find(chars[index]) != std::u32string_view::npos;
    };
    auto const is_letter = [&](std::size_t index) {
        if (index >= chars.size())
            return false;
        char32_t const c = chars[index];
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'А' && c <= U'я') || c == U'Ё'
            || c == U'ё';
    };
    // A Roman numeral as a word of its own ends at `last` or starts at `first`.
    auto const roman_ends_at = [&](std::size_t last) {
        if (!is_roman(last) || is_letter(last + 1))
            return false;
        std::size_t start = last;
        while (start > 0 && is_roman(start - 1))
            --start;
        return start == 0 || !is_letter(start - 1);
    };
    auto const roman_starts_at = [&](std::size_t first) {
        if (!is_roman(first) || (first > 0 && is_letter(first - 1)))
            return false;
        std::size_t end = first;
        while (is_roman(end + 1))
            ++end;
        return !is_letter(end + 1);
    };
    std::size_t const indent = std::min(chars.size(),
        static_cast<std::size_t>(
            std::ranges::find_if(chars, [](char32_t c) { return c != U' '; }) - chars.begin()));
    if (kind == LineKind::Page && indent + 1 < chars.size() && chars[indent + 1] == U' ') {
        char32_t const mark = chars[indent];
        if (mark == U'-' || mark == U'–' || mark == U'—' || mark == U'*')
            return where(indent) + "a list item begins with \"•\"";
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t const c = chars[i];
        if (c == U'"' || c == U'“' || c == U'”' || c == U'„')
            return where(i) + "quotes are written «ёлочки»";
        if (c == U' ' && i > indent && i + 1 < chars.size() && chars[i + 1] == U' ')
            return where(i) + "two blanks in a row";
        if (c != U'-' && c != U'–' && c != U'—')
            continue;
        bool const blank_before = i > 0 && chars[i - 1] == U' ';
        bool const blank_after = i + 1 < chars.size() && chars[i + 1] == U' ';
        std::size_t const before = blank_before ? i - 2 : i - 1;
        std::size_t const after = blank_after ? i + 2 : i + 1;
        if (i == 0 || (blank_before && i < 2))
            continue;
        bool const arabic = is_digit(before) && is_digit(after);
        bool const roman = roman_ends_at(before) && roman_starts_at(after);
        if (!arabic && !roman)
            continue;
        if (c != U'–' || blank_before || blank_after)
            return where(i) + "a range of numbers is written with an en dash and no blanks, as in \"5–15\"";
    }
    return std::nullopt;
}

// A section heading of a page: a line of its own after a blank line (or at
// the top), not indented, neither a list item nor a sentence that runs on
// (it ends without punctuation), followed by a line that starts something
// new: a capital letter, a "•" item or a numbered step.
bool is_section_heading(const std::vector<std::string>& lines, std::size_t index)
{
    auto const first_character = [](std::string_view text) -> std::optional<char32_t> {
        std::size_t pos = 0;
        return pos < text.size() ? platform::next_utf8_character(text, pos) : std::nullopt;
    };
    auto const last_character = [](std::string_view text) -> std::optional<char32_t> {
        std::optional<char32_t> last;
        for (std::size_t pos = 0; pos < text.size();)
            last = platform::next_utf8_character(text, pos);
        return last;
    };
    auto const blank
        = [](std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; };
    if (index + 1 >= lines.size() || blank(lines[index]) || blank(lines[index + 1]))
        return false;
    if (index > 0 && !blank(lines[index - 1]))
        return false;
    std::string const shown = scan_markup(lines[index]).shown;
    auto const first = first_character(shown);
    auto const last = last_character(shown);
    if (!first || *first == U' ' || *first == U'•' || (*first >= U'0' && *first <= U'9'))
        return false;
    if (!last || std::u32string_view(U".,;:!?—–-").find(*last) != std::u32string_view::npos)
        return false;
    std::string_view next = lines[index + 1];
    next.remove_prefix(next.find_first_not_of(' '));
    auto const next_first = first_character(next);
    if (!next_first)
        return false;
    char32_t const c = *next_first;
    bool const capital = (c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я') || c == U'Ё';
    bool const numbered_step = c >= U'0' && c <= U'9'
        && next.find_first_not_of("0123456789") != std::string_view::npos
        && next[next.find_first_not_of("0123456789")] == '.';
    return capital || c == U'•' || numbered_step;
}

// The text of a page or description as one run: lines joined by a blank,
// every run of blanks made one, and each link shown as its caption.
std::string running_text(const std::vector<std::string>& lines, bool with_markup)
{
    std::string joined;
    for (auto const& line : lines) {
        joined += with_markup ? scan_markup(line).shown : line;
        joined += ' ';
    }
    std::string text;
    for (char c : joined) {
        bool const blank = c == ' ' || c == '\t' || c == '\r';
        if (blank && (text.empty() || text.back() == ' '))
            continue;
        text += blank ? ' ' : c;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

int width_in(const platform::GlyphFont& font, std::string_view utf8)
{
    return font.text_width(platform::utf8_to_cp1251(utf8));
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// "s<chapter 1..15>b<sub-topic>.txt" as the program names its pages: a name
// the program reads as a chapter page and would write the same way.
bool is_chapter_page_name(std::string_view name)
{
    auto const target = content::split_page_target(name);
    return target && content::page_file_name(target->scene, target->topic) == name;
}

// The blocks of a page file: for each line the block it belongs to (-1 for a
// blank line) and the block's kind. A typeset page knows them from its
// origins; lines given as they stand are read the way an author lays them
// out: a list item's next lines are indented, a heading stands alone.
struct PageBlocks {
    std::vector<int> block;
    std::vector<BlockKind> kind;
};

PageBlocks page_blocks(const PageSource& page)
{
    PageBlocks blocks;
    std::size_t const n = page.lines.size();
    blocks.block.assign(n, -1);
    blocks.kind.assign(n, BlockKind::Blank);
    int next_block = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view const line = page.lines[i];
        if (line.find_first_not_of(' ') == std::string_view::npos)
            continue;
        int const origin = i < page.origin.size() ? page.origin[i] : 0;
        if (origin > 0 && static_cast<std::size_t>(origin) <= page.source.size()) {
            blocks.block[i] = origin;
            blocks.kind[i] = block_kind(page.source[static_cast<std::size_t>(origin) - 1]);
            continue;
        }
        bool continues = false;
        if (i > 0 && blocks.block[i - 1] >= 0 && hanging_indent(line) == 0) {
            BlockKind const before = blocks.kind[i - 1];
            continues = line.front() == ' ' ? before == BlockKind::ListItem : before == BlockKind::Paragraph;
        }
        if (continues) {
            blocks.block[i] = blocks.block[i - 1];
            blocks.kind[i] = blocks.kind[i - 1];
            continue;
        }
        blocks.block[i] = next_block++;
        if (hanging_indent(line) > 0)
            blocks.kind[i] = BlockKind::ListItem;
        else if (is_section_heading(page.lines, i))
            blocks.kind[i] = BlockKind::Heading;
        else
            blocks.kind[i] = BlockKind::Paragraph;
    }
    return blocks;
}

class Validator {
public:
    Validator(const ContentSources& sources, const platform::GlyphFont& font)
        : m_sources(sources)
        , m_font(font)
    {
        for (auto const& page : sources.pages)
            m_page_lines.insert(page.name);
    }

    std::vector<Problem> run()
    {
        m_problems = m_sources.read_problems;
        check_media_list();
        for (auto const& page : m_sources.pages)
            check_page(page);
        check_index();
        check_atlas();
        check_catalogue();
        check_facts();
        check_spellings();
        return std::move(m_problems);
    }

private:
    void report(std::string file, int line, std::string message)
    {
        m_problems.push_back({ std::move(file), line, std::move(message) });
    }

    const MediaItem* find_media(std::string_view file) const
    {
        for (auto const& item : m_sources.media) {
            if (equal_ignoring_ascii_case(item.file, file))
                return &item;
        }
        return nullptr;
    }

    void check_media_list()
    {
        std::set<std::string> seen;
        for (auto const& item : m_sources.media) {
            std::string lower = item.file;
            for (char& c : lower)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (!seen.insert(lower).second)
                report("media.txt", item.source_line, "\"" + item.file + "\" is listed twice");
        }
    }

    void check_page(const PageSource& page)
    {
        std::string const file = "text/" + page.name;
        // What the author wrote is checked where it was written; the page
        // file's own limits on the lines as typeset.
        bool const typeset = !page.source.empty() || !page.origin.empty();
        std::vector<std::string> const& written = typeset ? page.source : page.lines;
        for (std::size_t i = 0; i < written.size(); ++i)
            check_written_line(file, static_cast<int>(i) + 1, written[i]);
        int const count = static_cast<int>(page.lines.size());
        if (count > content::MaxPageLines)
            report_on_page(page, content::MaxPageLines,
                "the page has " + std::to_string(count) + " lines; a page holds at most "
                    + std::to_string(content::MaxPageLines));
        std::size_t links_on_page = 0;
        for (int i = 0; i < count; ++i) {
            if (i % content::LinesPerPage == 0)
                links_on_page = 0;
            std::size_t const links_before = links_on_page;
            MarkupScan const scan = scan_markup(page.lines[static_cast<std::size_t>(i)]);
            links_on_page += scan.closed_links;
            if (links_before <= content::LinksPerPage && links_on_page > content::LinksPerPage)
                report_on_page(page, i,
                    "the page of this line holds more than " + std::to_string(content::LinksPerPage)
                        + " links; the later ones show as plain text");
            int const width = width_in(m_font, scan.shown);
            if (width > page_width_limit)
                report_on_page(page, i,
                    "the line is " + std::to_string(width) + " pixels wide; the page shows "
                        + std::to_string(page_width_limit));
        }
        PageBlocks const blocks = page_blocks(page);
        check_line_breaks(page, blocks);
        check_headings_keep_their_text(page, blocks);
        check_final_page(page);
    }

    // A problem on line `index` (0-based) of the page file: reported at the
    // line of the author's text it was set from, when the page was typeset.
    void report_on_page(const PageSource& page, int index, const std::string& message)
    {
        std::string const file = "text/" + page.name;
        auto const at = static_cast<std::size_t>(index);
        if (page.origin.empty()) {
            report(file, index + 1, message);
            return;
        }
        int const origin = at < page.origin.size() ? page.origin[at] : 0;
        report(file, origin, "page file line " + std::to_string(index + 1) + ": " + message);
    }

    // No line ends where a word must stay with the next: the typesetter's own
    // rules, checked on what it wrote.
    void check_line_breaks(const PageSource& page, const PageBlocks& blocks)
    {
        for (std::size_t i = 0; i + 1 < page.lines.size(); ++i) {
            if (blocks.block[i] < 0 || blocks.block[i] != blocks.block[i + 1])
                continue;
            auto const before = words_with_markup(page.lines[i]);
            auto const after = words_with_markup(page.lines[i + 1]);
            if (before.empty() || after.empty())
                continue;
            if (auto fault = break_fault(scan_markup(before.back()).shown, scan_markup(after.front()).shown))
                report_on_page(page, static_cast<int>(i), *fault + " on the next line");
        }
    }

    // A heading keeps at least two lines of its text (or all of it, when it
    // has fewer) under it on its screen page.
    void check_headings_keep_their_text(const PageSource& page, const PageBlocks& blocks)
    {
        auto const& lines = page.lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (blocks.kind[i] != BlockKind::Heading || (i + 1 < lines.size() && blocks.block[i + 1] == blocks.block[i]))
                continue;
            std::size_t const screen = i / content::LinesPerPage;
            int text_lines = 0;
            int under = 0;
            for (std::size_t j = i + 1; j < lines.size() && blocks.block[j] >= 0; ++j) {
                ++text_lines;
                under += j / content::LinesPerPage == screen ? 1 : 0;
            }
            int const needed = std::min(2, text_lines);
            if (under < needed)
                report_on_page(page, static_cast<int>(i),
                    "the heading \"" + scan_markup(lines[i]).shown + "\" has " + std::to_string(under)
                        + " line(s) of its text under it at the foot of screen page " + std::to_string(screen + 1)
                        + "; it keeps at least two");
        }
    }

    void check_final_page(const PageSource& page)
    {
        std::size_t const n = page.lines.size();
        if (n <= static_cast<std::size_t>(content::LinesPerPage))
            return;
        std::size_t const first = (n - 1) / content::LinesPerPage * content::LinesPerPage;
        std::vector<std::size_t> shown;
        for (std::size_t i = first; i < n; ++i) {
            if (page.lines[i].find_first_not_of(' ') != std::string::npos)
                shown.push_back(i);
        }
        if (shown.size() == 1)
            report_on_page(page, static_cast<int>(shown.front()),
                "the final screen page " + std::to_string(first / content::LinesPerPage + 1)
                    + " holds this line alone");
    }

    // Checks a line as the author wrote it: characters, typography and links.
    void check_written_line(const std::string& file, int line_number, std::string_view line)
    {
        if (auto problem = character_problem(line))
            report(file, line_number, *problem);
        if (auto problem = typography_problem(line, LineKind::Page))
            report(file, line_number, *problem);
        MarkupScan const scan = scan_markup(line);
        if (!scan.error.empty())
            report(file, line_number, "column " + std::to_string(scan.error_column) + ": " + scan.error);
        for (auto const& link : scan.links)
            check_link(file, line_number, link);
    }

    void check_link(const std::string& file, int line_number, const PageLink& link)
    {
        std::string const where = "column " + std::to_string(link.column) + ": ";
        std::optional<MediaKind> kind;
        if (link.kind == content::MarkupKind::Picture)
            kind = MediaKind::Picture;
        else if (link.kind == content::MarkupKind::Clip)
            kind = MediaKind::Clip;
        if (!kind) {
            report(file, line_number,
                where + "link letter \"" + link.letter
                    + "\" is neither B (picture) nor V (clip), in Latin letters");
            return;
        }
        const MediaItem* item = find_media(link.target);
        if (!item) {
            report(
                file, line_number, where + "link target \"" + link.target + "\" is not listed in media.txt");
            return;
        }
        if (item->kind != *kind)
            report(file, line_number,
                where + "link target \"" + link.target + "\" is listed in media.txt as a "
                    + (item->kind == MediaKind::Picture ? "picture (B)" : "clip (V)"));
    }

    void check_index()
    {
        std::map<std::string, const IndexSource*> keywords;
        for (auto const& entry : m_sources.index) {
            check_index_entry(entry);
            if (!entry.keyword.empty())
                check_keyword_is_new(entry, keywords);
        }
        for (auto& problem : index_pattern_problems(m_sources.index))
            m_problems.push_back(std::move(problem));
        int const distinct = static_cast<int>(keywords.size());
        if (distinct < min_index_entries)
            report("index", 0,
                "the index has " + std::to_string(distinct) + " distinct keywords; it needs at least "
                    + std::to_string(min_index_entries));
        if (distinct > content::MaxIndexEntries)
            report("index", 0,
                "the index has " + std::to_string(distinct) + " distinct keywords; the program holds "
                    + std::to_string(content::MaxIndexEntries));
    }

    // The index file holds each keyword once: typing selects the first entry
    // of a keyword, and two equal rows could not be told apart. A second
    // entry of the same keyword would be lost.
    void check_keyword_is_new(const IndexSource& entry, std::map<std::string, const IndexSource*>& keywords)
    {
        auto const [first, inserted] = keywords.try_emplace(entry.keyword, &entry);
        if (!inserted)
            report(entry.file, entry.source_line,
                "the keyword \"" + entry.keyword + "\" is already the entry of " + first->second->file + ":"
                    + std::to_string(first->second->source_line)
                    + "; the index keeps only that one, so give this entry its own keyword");
    }

    void check_index_entry(const IndexSource& entry)
    {
        auto const report_here
            = [&](std::string message) { report(entry.file, entry.source_line, std::move(message)); };
        if (entry.keyword.empty())
            report_here("empty keyword");
        if (entry.keyword.find(" s") != std::string::npos)
            report_here("the keyword holds a blank followed by a Latin \"s\", which the program takes for "
                        "the page name");
        if (auto problem = character_problem(entry.keyword))
            report_here("keyword, " + *problem);
        if (auto problem = typography_problem(entry.keyword, LineKind::Other))
            report_here("keyword, " + *problem);
        if (auto problem = keyword_wording_problem(entry.keyword))
            report_here(*problem);
        int const width = width_in(m_font, entry.keyword);
        if (width > index_keyword_width_limit)
            report_here("the keyword is " + std::to_string(width) + " pixels wide; the index column shows "
                + std::to_string(index_keyword_width_limit));
        if (!is_chapter_page_name(entry.target)) {
            report_here("target \"" + entry.target + "\" is not a chapter page name s<1..15>b<n>.txt");
            return;
        }
        auto const page = std::ranges::find(m_sources.pages, entry.target, &PageSource::name);
        if (page == m_sources.pages.end()) {
            report_here("target page \"" + entry.target + "\" does not exist");
            return;
        }
        if (entry.anchor.empty()) {
            report_here("no words of the page to open it at");
            return;
        }
        auto const line = anchor_line(*page, entry.anchor);
        if (!line) {
            report_here("the words \"" + entry.anchor + "\" are not on the page \"" + entry.target + "\"");
            return;
        }
        // An entry opens the screen page of its line: an item that starts on
        // the last line of a page would show one line of itself.
        int const last_of_screen = content::LinesPerPage - 1;
        if (*line % content::LinesPerPage == last_of_screen) {
            PageBlocks const blocks = page_blocks(*page);
            auto const at = static_cast<std::size_t>(*line);
            if (at + 1 < blocks.block.size() && blocks.block[at] >= 0 && blocks.block[at + 1] == blocks.block[at])
                report_here("the words \"" + entry.anchor + "\" land on line " + std::to_string(*line)
                    + ", the last of screen page " + std::to_string(*line / content::LinesPerPage + 1)
                    + ", and their item goes on on the next page");
        }
    }

    void check_atlas()
    {
        std::set<int> described;
        for (auto const& atlas : m_sources.atlas) {
            std::string const file = "atlas/atlas" + std::to_string(atlas.region) + ".txt";
            described.insert(atlas.region);
            if (atlas.region >= atlas_region_count)
                report(file, 0,
                    "there is no atlas region " + std::to_string(atlas.region) + "; regions are 0 to "
                        + std::to_string(atlas_region_count - 1));
            // The generator adds the last line, which names the page the region opens.
            int const written_lines = content::AtlasDescriptionLines - 1;
            int const count = static_cast<int>(atlas.lines.size());
            if (count > written_lines)
                report(file, written_lines + 1,
                    "the description has " + std::to_string(count) + " lines; the atlas shows "
                        + std::to_string(content::AtlasDescriptionLines)
                        + ", the last of them naming the page the region opens");
            for (int i = 0; i < count; ++i) {
                std::string_view const line = atlas.lines[static_cast<std::size_t>(i)];
                if (auto problem = character_problem(line))
                    report(file, i + 1, *problem);
                if (auto problem = typography_problem(line, LineKind::Other))
                    report(file, i + 1, *problem);
                for (std::string_view const lead : { atlas_lead, std::string_view("См.:") }) {
                    if (line.starts_with(lead.substr(0, lead.find(':') + 1)))
                        report(file, i + 1,
                            "the line naming the page the region opens is written by the generator");
                }
            }
            auto const description = atlas_description(atlas, m_sources);
            for (std::size_t i = 0; i < description.size(); ++i) {
                int const width = width_in(m_font, description[i]);
                if (width > caption_width_limit)
                    report(file, static_cast<int>(std::min(i, atlas.lines.size())) + 1,
                        "the line " + std::string(i < atlas.lines.size() ? "" : "the generator adds ") + "is "
                            + std::to_string(width) + " pixels wide; the atlas shows "
                            + std::to_string(caption_width_limit));
            }
        }
        for (int region = 0; region < atlas_region_count; ++region) {
            std::string const file = "atlas/atlas" + std::to_string(region) + ".txt";
            if (!described.contains(region))
                report(file, 0, "missing: atlas region " + std::to_string(region) + " has no description");
            const content::AtlasRegion& place = content::atlas_regions[static_cast<std::size_t>(region)];
            std::string const page = content::page_file_name(place.chapter, place.topic);
            if (!m_page_lines.contains(page))
                report(file, 0,
                    "atlas region " + std::to_string(region) + " opens text/" + page
                        + ", which does not exist");
        }
    }

    void check_catalogue()
    {
        for (int chapter = 1; chapter <= chapter_count; ++chapter) {
            int const captions
                = static_cast<int>(content::Catalogue[static_cast<std::size_t>(chapter)].captions.size());
            for (int topic = 0; topic < captions; ++topic) {
                std::string const name = content::page_file_name(chapter, topic);
                if (!m_page_lines.contains(name))
                    report("text/" + name, 0,
                        "missing: the catalogue lists sub-topic " + std::to_string(topic) + " of chapter "
                            + std::to_string(chapter));
            }
        }
    }

    // The running text of a page ("s6b2.txt") or atlas description
    // ("atlas21.txt"); nothing for any other name.
    std::optional<std::string> stated_text(const std::string& name) const
    {
        for (auto const& page : m_sources.pages) {
            if (page.name == name)
                return running_text(page.lines, true);
        }
        for (auto const& atlas : m_sources.atlas) {
            if (name == "atlas" + std::to_string(atlas.region) + ".txt")
                return running_text(atlas.lines, false);
        }
        return std::nullopt;
    }

    // Every page and atlas description that facts.txt names for a fact
    // states its value; pictures and clips are checked with the media.
    void check_facts()
    {
        std::set<std::string> names;
        for (auto const& fact : m_sources.facts) {
            auto const report_here
                = [&](std::string message) { report("facts.txt", fact.source_line, std::move(message)); };
            if (!names.insert(fact.name).second)
                report_here("the fact \"" + fact.name + "\" is listed twice");
            if (auto problem = typography_problem(fact.value, LineKind::Other))
                report_here("value, " + *problem);
            std::string const value = running_text({ fact.value }, false);
            for (auto const& file : fact.files) {
                if (auto text = stated_text(file)) {
                    if (text->find(value) == std::string::npos)
                        report_here(file + " does not state \"" + fact.name + "\" as \"" + fact.value + "\"");
                } else if (!find_media(file)) {
                    report_here("\"" + file
                        + "\" is neither a page, an atlas description nor a picture or clip of media.txt");
                }
            }
        }
    }

    // A compound is written one way throughout: joined or with a hyphen
    // («соединительнотканный» against «соединительно-тканный»). Forms of one
    // word share all but their last three letters.
    void check_spellings()
    {
        struct Place {
            std::string file;
            int line;
            std::string word;
        };
        std::map<std::string, Place> joined; // by the CP1251 word
        std::vector<std::pair<std::string, Place>> hyphenated; // the CP1251 word without its hyphens
        auto const note = [&](const std::string& file, int line, std::string_view text) {
            for (auto const& word : words_of(lower_case(text))) {
                std::string bare;
                for (char c : word) {
                    if (c != '-')
                        bare += c;
                }
                std::string cp = platform::utf8_to_cp1251(bare);
                // Short words and numbers ("1930-е") have no compound to compare.
                if (cp.size() < 8 || static_cast<unsigned char>(cp.back()) < 0xC0)
                    continue;
                if (bare.size() == word.size())
                    joined.try_emplace(std::move(cp), Place { file, line, word });
                else
                    hyphenated.emplace_back(std::move(cp), Place { file, line, word });
            }
        };
        for (auto const& page : m_sources.pages) {
            bool const typeset = !page.source.empty() || !page.origin.empty();
            auto const& written = typeset ? page.source : page.lines;
            for (std::size_t i = 0; i < written.size(); ++i)
                note("text/" + page.name, static_cast<int>(i) + 1, scan_markup(written[i]).shown);
        }
        for (auto const& atlas : m_sources.atlas) {
            for (std::size_t i = 0; i < atlas.lines.size(); ++i)
                note("atlas/atlas" + std::to_string(atlas.region) + ".txt", static_cast<int>(i) + 1, atlas.lines[i]);
        }
        for (auto const& entry : m_sources.index)
            note(entry.file, entry.source_line, entry.keyword);
        std::set<std::string> reported;
        for (auto const& [bare, place] : hyphenated) {
            std::string const stem = bare.substr(0, bare.size() - 3);
            for (auto it = joined.lower_bound(stem); it != joined.end() && it->first.starts_with(stem); ++it) {
                if (it->first.size() > bare.size() + 3 || !reported.insert(stem).second)
                    continue;
                report(it->second.file, it->second.line,
                    "\"" + it->second.word + "\" is written \"" + place.word + "\" in " + place.file + ":"
                        + std::to_string(place.line) + "; write it one way throughout");
            }
        }
    }

    const ContentSources& m_sources;
    const platform::GlyphFont& m_font;
    std::set<std::string> m_page_lines; // page names
    std::vector<Problem> m_problems;
};

}

std::vector<Problem> validate_content(const ContentSources& sources, const platform::GlyphFont& font)
{
    return Validator(sources, font).run();
}

}
