#pragma once

#include "content_sources.h"

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// UTF-8 lines as a CP1251 text file: every line ends in CR LF.
std::string to_cp1251_crlf(const std::vector<std::string>& utf8_lines);

// What an atlas description names before the page a click on its region
// opens.
inline constexpr std::string_view atlas_lead = "Открывает: ";

// The description file of an atlas region: the author's lines, then a line
// that names the page the region opens, «Открывает: » and the page's
// heading (its first block) in sentence case. Only the author's lines when
// that page does not exist.
std::vector<std::string> atlas_description(const AtlasSource& atlas, const ContentSources& sources);

// Russian dictionary order of CP1251 keywords: byte order (А..Я before а..я),
// with Ё sorted as Е and ё as е; equal under that rule, the plain bytes decide.
bool russian_order_less(std::string_view cp1251_a, std::string_view cp1251_b);

// One line of the index file "Search.hl", in CP1251.
struct SearchLine {
    std::string keyword;
    std::string target;
    std::string line_text; // the 0-based line of the page, in decimal
};

// The entries of the index file: converted to CP1251, each keyword once (its
// first entry in reading order; the validator refuses a repeated keyword, so
// only an incomplete pack has one), in Russian order of the keywords.
std::vector<SearchLine> search_lines(const std::vector<IndexSource>& index);

// The whole index file: "keyword target line" with CR LF after every entry.
std::string search_file_text(const std::vector<IndexSource>& index);

}
