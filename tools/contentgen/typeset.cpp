#include "typeset.h"

#include "markup_check.h"

#include "content/link_markup.h"
#include "content/page_files.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/font.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace contentgen {

namespace {

constexpr std::size_t lines_per_page = content::LinesPerPage;

bool is_blank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::size_t next_character(std::string_view text, std::size_t pos)
{
    platform::next_utf8_character(text, pos);
    return pos;
}

std::vector<char32_t> characters_of(std::string_view text)
{
    std::vector<char32_t> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        auto const code = platform::next_utf8_character(text, pos);
        characters.push_back(code ? *code : U'\uFFFD');
    }
    return characters;
}

bool is_letter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'А' && c <= U'я') || c == U'Ё'
        || c == U'ё';
}

bool is_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool is_roman(char32_t c)
{
    return std::u32string_view(U"IVXLCDM").find(c) != std::u32string_view::npos;
}

bool is_dash(char32_t c)
{
    return c == U'—' || c == U'–';
}

// A word as the page shows it, without the brackets and quotes that open it.
std::vector<char32_t> core_of(std::string_view word)
{
    auto characters = characters_of(word);
    auto const opening = std::ranges::find_if(
        characters, [](char32_t c) { return std::u32string_view(U"(«„[").find(c) == std::u32string_view::npos; });
    characters.erase(characters.begin(), opening);
    return characters;
}

std::string utf8_of(const std::vector<char32_t>& characters)
{
    std::string text;
    for (char32_t c : characters) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Abbreviations that belong with the word after them.
constexpr std::array<std::u32string_view, 6> leading_abbreviations { U"см.", U"рис.", U"гл.", U"им.", U"проф.",
    U"стр." };

}

std::vector<std::string> words_with_markup(std::string_view block)
{
    std::vector<std::string> words;
    std::string word;
    std::size_t pos = 0;
    while (pos < block.size()) {
        char const c = block[pos];
        if (c == ' ') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
            ++pos;
        } else if (c == '_') {
            auto const markup = content::read_markup(block, pos, next_character);
            std::size_t const end = std::max(markup.end, pos + 1);
            word.append(block.substr(pos, end - pos));
            pos = end;
        } else {
            std::size_t const end = next_character(block, pos);
            word.append(block.substr(pos, end - pos));
            pos = end;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

namespace {

std::string shown_of(std::string_view text)
{
    return scan_markup(text).shown;
}

int width_of(const platform::GlyphFont& font, std::string_view text_with_markup)
{
    return font.text_width(platform::utf8_to_cp1251(shown_of(text_with_markup)));
}

// The shown text of a block's lines as one run, and where each line starts in it.
struct BlockText {
    std::string text;
    std::vector<std::size_t> line_starts;
    std::size_t marker { 0 }; // bytes of a list item's marker at the start of `text`
};

BlockText block_text(const std::vector<std::string>& lines)
{
    BlockText block;
    for (auto const& line : lines) {
        std::string_view trimmed = line;
        trimmed.remove_prefix(std::min(trimmed.size(), trimmed.find_first_not_of(' ')));
        if (!block.text.empty())
            block.text += ' ';
        block.line_starts.push_back(block.text.size());
        block.text += shown_of(trimmed);
    }
    if (!lines.empty()) {
        std::size_t const marker_characters = hanging_indent(lines.front());
        std::size_t at = 0;
        for (std::size_t i = 0; i < marker_characters && at < block.text.size(); ++i)
            at = next_character(block.text, at);
        block.marker = at;
    }
    return block;
}

// Where an anchor lands among blocks of lines: the block and its line.
std::optional<std::pair<std::size_t, std::size_t>> find_anchor(
    const std::vector<std::vector<std::string>>& blocks, std::string_view anchor)
{
    if (anchor.empty())
        return std::nullopt;
    std::vector<BlockText> texts;
    for (auto const& lines : blocks)
        texts.push_back(block_text(lines));
    for (std::size_t b = 0; b < texts.size(); ++b) {
        if (std::string_view(texts[b].text).substr(texts[b].marker) == anchor)
            return std::pair { b, std::size_t { 0 } };
    }
    for (std::size_t b = 0; b < texts.size(); ++b) {
        if (std::string_view(texts[b].text).substr(texts[b].marker).starts_with(anchor))
            return std::pair { b, std::size_t { 0 } };
    }
    for (std::size_t b = 0; b < texts.size(); ++b) {
        auto const at = texts[b].text.find(anchor);
        if (at == std::string::npos)
            continue;
        auto const& starts = texts[b].line_starts;
        auto const after = std::upper_bound(starts.begin(), starts.end(), at);
        return std::pair { b, static_cast<std::size_t>(after - starts.begin()) - 1 };
    }
    return std::nullopt;
}

// Breaks logical lines into screen pages: each page is the range of lines it
// shows, blank lines that would open a page left out. A page ends only where
// `keep` allows, unless a run of kept lines is longer than a page.
std::vector<std::pair<std::size_t, std::size_t>> paginate(
    const std::vector<std::string>& lines, const std::vector<bool>& keep)
{
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    std::size_t const n = lines.size();
    std::size_t start = 0;
    while (true) {
        while (start < n && is_blank(lines[start]))
            ++start;
        if (start >= n)
            break;
        std::size_t const room = std::min(start + lines_per_page, n);
        std::size_t end = room;
        if (room < n) {
            end = room;
            while (end > start + 1 && keep[end - 1])
                --end;
            if (keep[end - 1])
                end = room; // a run of kept lines longer than a page
        }
        pages.emplace_back(start, end);
        start = end;
    }
    return pages;
}

std::size_t shown_lines_in(const std::vector<std::string>& lines, std::pair<std::size_t, std::size_t> page)
{
    std::size_t count = 0;
    for (std::size_t i = page.first; i < page.second; ++i)
        count += is_blank(lines[i]) ? 0 : 1;
    return count;
}

}

BlockKind block_kind(std::string_view source_line)
{
    if (is_blank(source_line))
        return BlockKind::Blank;
    if (hanging_indent(source_line) > 0)
        return BlockKind::ListItem;
    auto const characters = characters_of(shown_of(source_line));
    std::size_t last = characters.size();
    while (last > 0 && characters[last - 1] == U' ')
        --last;
    if (last == 0)
        return BlockKind::Paragraph; // nothing shown but faulty markup, which the validator reports
    char32_t const end = characters[last - 1];
    if (std::u32string_view(U".,;:!?—–-").find(end) != std::u32string_view::npos)
        return BlockKind::Paragraph;
    return BlockKind::Heading;
}

std::size_t hanging_indent(std::string_view source_line)
{
    std::size_t const start = source_line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    std::string_view const rest = source_line.substr(start);
    if (rest.starts_with("• "))
        return start + 2;
    std::size_t const digits = rest.find_first_not_of("0123456789");
    if (digits > 0 && digits != std::string_view::npos && rest.substr(digits).starts_with(". "))
        return start + digits + 2;
    return 0;
}

std::optional<std::string> break_fault(std::string_view before, std::string_view after)
{
    auto const after_characters = characters_of(after);
    if (!after_characters.empty() && (is_dash(after_characters.front()) && after_characters.size() == 1))
        return "a line may not begin with the dash \"" + std::string(after) + "\"";
    if (!after_characters.empty() && (after_characters.front() == U'%' || after_characters.front() == U'°'))
        return "\"" + std::string(after) + "\" stays with the number before it";
    auto core = core_of(before);
    if (core.empty())
        return std::nullopt;
    std::vector<char32_t> stem = core;
    if (stem.size() == 2 && stem.back() == U'.')
        stem.pop_back();
    if (stem.size() == 1 && is_letter(stem.front()))
        return "the line ends in the one-letter word \"" + utf8_of(core) + "\"";
    std::u32string const lower = [&] {
        std::u32string text;
        for (char32_t c : core)
            text += (c >= U'А' && c <= U'Я') ? c + 0x20 : c;
        return text;
    }();
    if (std::ranges::find(leading_abbreviations, std::u32string_view(lower)) != leading_abbreviations.end())
        return "the line ends in the abbreviation \"" + utf8_of(core) + "\"";
    if (core.front() == U'№' || core.front() == U'§')
        return "the line ends in \"" + utf8_of(core) + "\"";
    char32_t const last = core.back();
    bool const ends_open = is_letter(last) || is_digit(last);
    bool const arabic = is_digit(core.front());
    bool const roman = std::ranges::all_of(core, [](char32_t c) { return is_roman(c) || is_dash(c); })
        && std::ranges::any_of(core, is_roman);
    if (ends_open && (arabic || roman))
        return "the number \"" + utf8_of(core) + "\" is parted from the word after it";
    return std::nullopt;
}

bool caption_keeps_together(std::string_view before, std::string_view after)
{
    if (break_fault(before, after))
        return true;
    auto const core = core_of(before);
    return !core.empty() && core.size() <= 2 && std::ranges::all_of(core, is_letter);
}

std::vector<std::string> wrap_block(std::string_view block, const platform::GlyphFont& font, int measure)
{
    if (is_blank(block))
        return { std::string() };
    std::size_t const indent = block.find_first_not_of(' ');
    std::string const first_prefix(indent, ' ');
    std::size_t const hang = hanging_indent(block);
    std::string const next_prefix(hang > 0 ? hang : indent, ' ');
    auto const words = words_with_markup(block.substr(indent));

    // Words that no line may end between are set as one unit.
    std::vector<std::string> units;
    for (std::size_t i = 0; i < words.size(); ++i) {
        bool const join = i > 0
            && ((i == 1 && hang > 0) || break_fault(shown_of(words[i - 1]), shown_of(words[i])).has_value());
        if (join)
            units.back() += " " + words[i];
        else
            units.push_back(words[i]);
    }

    std::vector<std::string> lines;
    std::string line;
    bool line_empty = true;
    for (auto const& unit : units) {
        if (line_empty) {
            line = (lines.empty() ? first_prefix : next_prefix) + unit;
            line_empty = false;
            continue;
        }
        std::string candidate = line + " " + unit;
        if (width_of(font, candidate) <= measure) {
            line = std::move(candidate);
            continue;
        }
        lines.push_back(std::move(line));
        line = next_prefix + unit;
    }
    if (!line_empty)
        lines.push_back(std::move(line));
    return lines;
}

void typeset_page(PageSource& page, const std::vector<std::string>& anchors, const platform::GlyphFont& font)
{
    // Logical lines: every block's lines in order, before the page breaks.
    std::vector<std::string> lines;
    std::vector<int> origin;
    struct Block {
        BlockKind kind;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Block> blocks;
    std::vector<std::vector<std::string>> block_lines;
    std::size_t source_count = page.source.size();
    while (source_count > 0 && is_blank(page.source[source_count - 1]))
        --source_count;
    for (std::size_t s = 0; s < source_count; ++s) {
        auto wrapped = wrap_block(page.source[s], font);
        blocks.push_back({ block_kind(page.source[s]), lines.size(), wrapped.size() });
        for (auto& line : wrapped) {
            lines.push_back(line);
            origin.push_back(static_cast<int>(s) + 1);
        }
        block_lines.push_back(std::move(wrapped));
    }

    // keep[i]: no page may end between line i and line i + 1.
    std::size_t const n = lines.size();
    std::vector<bool> keep(n, false);
    for (auto const& block : blocks) {
        std::size_t const last = block.first + block.count - 1;
        if (block.kind == BlockKind::Heading) {
            for (std::size_t i = block.first; i <= last; ++i)
                keep[i] = true;
            // Two lines of its text under it: the first stays with the second.
            std::size_t const text = last + 1;
            if (text + 1 < n && !is_blank(lines[text]) && !is_blank(lines[text + 1]))
                keep[text] = true;
        } else if (block.kind != BlockKind::Blank && block.count >= 2) {
            keep[block.first] = true;
            keep[last - 1] = true;
        }
    }
    for (auto const& anchor : anchors) {
        auto const place = find_anchor(block_lines, anchor);
        if (!place)
            continue;
        Block const& block = blocks[place->first];
        if (place->second + 1 < block.count)
            keep[block.first + place->second] = true;
    }

    // The final page holds more than one line: the page before it ends
    // earlier, at the start of its last section when the rest then fits one
    // page, or else a line at a time.
    auto pages = paginate(lines, keep);
    if (pages.size() > 1 && shown_lines_in(lines, pages.back()) == 1) {
        auto const [first, end] = pages[pages.size() - 2];
        for (std::size_t b = end - 1; b > first + 1; --b) {
            if (!is_blank(lines[b - 1]) || is_blank(lines[b]) || n - b > lines_per_page)
                continue;
            for (std::size_t i = b; i < end; ++i)
                keep[i] = true;
            break;
        }
        pages = paginate(lines, keep);
    }
    for (std::size_t tries = 0; tries < n && pages.size() > 1 && shown_lines_in(lines, pages.back()) == 1;
         ++tries) {
        keep[pages[pages.size() - 2].second - 1] = true;
        pages = paginate(lines, keep);
    }

    page.lines.clear();
    page.origin.clear();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (std::size_t i = pages[p].first; i < pages[p].second; ++i) {
            page.lines.push_back(lines[i]);
            page.origin.push_back(origin[i]);
        }
        if (p + 1 < pages.size()) {
            while (page.lines.size() % lines_per_page != 0) {
                page.lines.emplace_back();
                page.origin.push_back(0);
            }
        }
    }
}

std::optional<int> anchor_line(const PageSource& page, std::string_view anchor)
{
    std::vector<std::vector<std::string>> blocks;
    std::vector<std::size_t> first_lines;
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        int const origin = i < page.origin.size() ? page.origin[i] : 0;
        bool const continues = i > 0 && !page.origin.empty() && origin != 0 && i - 1 < page.origin.size()
            && page.origin[i - 1] == origin;
        if (continues) {
            blocks.back().push_back(page.lines[i]);
        } else {
            blocks.push_back({ page.lines[i] });
            first_lines.push_back(i);
        }
    }
    auto const place = find_anchor(blocks, anchor);
    if (!place)
        return std::nullopt;
    return static_cast<int>(first_lines[place->first] + place->second);
}

void typeset_pages(ContentSources& sources, const platform::GlyphFont& font)
{
    std::map<std::string, std::vector<std::string>> anchors;
    for (auto const& entry : sources.index)
        anchors[entry.target].push_back(entry.anchor);
    for (auto& page : sources.pages)
        typeset_page(page, anchors[page.name], font);
    for (auto& entry : sources.index) {
        entry.line = -1;
        auto const page = std::ranges::find(sources.pages, entry.target, &PageSource::name);
        if (page == sources.pages.end())
            continue;
        if (auto const line = anchor_line(*page, entry.anchor))
            entry.line = *line;
    }
}

ContentSources load_content(const std::string& content_dir, const platform::GlyphFont& font)
{
    auto sources = read_content_sources(content_dir);
    typeset_pages(sources, font);
    return sources;
}

}
