#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::search {

// What the index keeps of a page beside its words: which page it is, and each
// line as the page shows it with the position of its first word. The words
// of a page are numbered from 1 across its lines, so that a phrase may run
// on into the next line.
struct PageRecord {
    int chapter { 0 };
    int topic { 0 };
    std::vector<std::uint32_t> first_word; // per line: the number its first word has, or would have
    std::vector<std::string> lines; // CP1251, link markup replaced by the captions

    // The line that holds word number `position`.
    int line_of(std::uint32_t position) const;
};

std::string encode_page_record(const PageRecord& record);
// False when `data` is not a record this program wrote.
bool decode_page_record(std::string_view data, PageRecord& record);

}
