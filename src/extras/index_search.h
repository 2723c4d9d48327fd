#pragma once

#include "app/form1.h"

#include <optional>
#include <span>
#include <string_view>

// The keyword index's data, apart from the form: the lines of the index file
// and the lookups made on its entries.

// One line of the index file: the keyword runs up to the first blank that a
// lower-case Latin "s" follows, the page file from that "s" up to the next
// blank, the line number after it. A line without that blank is all keyword.
SearchHL parse_index_line(std::string_view line);

// The first entry whose keyword begins with `prefix`, Latin letters folded to
// upper case; -1 when none does.
int find_index_entry(std::span<const SearchHL> entries, std::string_view prefix);

// A chapter page named by an index entry or an atlas region.
struct PageTarget {
    int scene;
    int topic;
};

// "s" scene "b" topic "." ... (the first character is skipped unchecked);
// nothing unless the scene is a chapter, 1 to 15, and the topic a number.
std::optional<PageTarget> split_page_target(std::string_view target);

// A whole decimal int, or nothing.
std::optional<int> parse_decimal(std::string_view text);
