#include "text_output.h"

#include "russian_text.h"

#include "content/atlas_regions.h"
#include "content/page_files.h"

#include "platform/encoding/cp1251.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace contentgen {

namespace {

constexpr std::uint8_t cp1251_capital_yo = 0xA8;
constexpr std::uint8_t cp1251_small_yo = 0xB8;
constexpr std::uint8_t cp1251_capital_ye = 0xC5;
constexpr std::uint8_t cp1251_small_ye = 0xE5;

std::uint8_t collation_weight(char c)
{
    auto const byte = static_cast<std::uint8_t>(c);
    if (byte == cp1251_capital_yo)
        return cp1251_capital_ye;
    if (byte == cp1251_small_yo)
        return cp1251_small_ye;
    return byte;
}

}

std::string to_cp1251_crlf(const std::vector<std::string>& utf8_lines)
{
    std::string text;
    for (auto const& line : utf8_lines) {
        text += platform::utf8_to_cp1251(line);
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> atlas_description(const AtlasSource& atlas, const ContentSources& sources)
{
    std::vector<std::string> lines = atlas.lines;
    if (atlas.region < 0 || atlas.region >= static_cast<int>(content::atlas_regions.size()))
        return lines;
    auto const& region = content::atlas_regions[static_cast<std::size_t>(atlas.region)];
    std::string const name = content::page_file_name(region.chapter, region.topic);
    auto const page = std::ranges::find(sources.pages, name, &PageSource::name);
    if (page == sources.pages.end())
        return lines;
    auto const& heading = page->source.empty() ? page->lines : page->source;
    if (heading.empty())
        return lines;
    lines.push_back(std::string(atlas_lead) + sentence_case(heading.front()));
    return lines;
}

bool russian_order_less(std::string_view a, std::string_view b)
{
    auto const by_weight = [](char x, char y) { return collation_weight(x) < collation_weight(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), by_weight))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), by_weight))
        return false;
    auto const by_byte
        = [](char x, char y) { return static_cast<std::uint8_t>(x) < static_cast<std::uint8_t>(y); };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), by_byte);
}

std::vector<SearchLine> search_lines(const std::vector<IndexSource>& index)
{
    std::vector<SearchLine> lines;
    std::set<std::string> seen;
    for (auto const& entry : index) {
        std::string keyword = platform::utf8_to_cp1251(entry.keyword);
        if (keyword.empty() || !seen.insert(keyword).second)
            continue;
        lines.push_back({ std::move(keyword), platform::utf8_to_cp1251(entry.target), std::to_string(entry.line) });
    }
    std::stable_sort(lines.begin(), lines.end(),
        [](SearchLine const& a, SearchLine const& b) { return russian_order_less(a.keyword, b.keyword); });
    return lines;
}

std::string search_file_text(const std::vector<IndexSource>& index)
{
    std::string text;
    for (auto const& line : search_lines(index)) {
        text += line.keyword;
        text += ' ';
        text += line.target;
        text += ' ';
        text += line.line_text;
        text += "\r\n";
    }
    return text;
}

}
