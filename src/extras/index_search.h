#pragma once

#include "content/page_files.h"
#include "extras/search_entry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The keyword index's data, apart from the form: the lines of the index file
// and the lookups made on its entries.

// What an index line may hold: far more than a keyword row shows, a reader
// types, or a page file's name and line number need; a bound on what a broken
// file can make us read.
constexpr std::size_t MaxIndexLineBytes = 1024;

// One line of the index file: the keyword runs up to the first blank that a
// lower-case Latin "s" follows, the page file from that "s" up to the next
// blank, the line number after it. A line without that blank is all keyword.
SearchHL parse_index_line(std::string_view line);

// The first entry whose keyword begins with `prefix`, Latin letters folded to
// upper case; -1 when none does.
int find_index_entry(std::span<const SearchHL> entries, std::string_view prefix);

// The page file's name and its reading, shared with the atlas and the generator.
using content::PageTarget;
using content::parse_decimal;
using content::split_page_target;
