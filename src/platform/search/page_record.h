#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::search {

// What the index keeps of a page beside its terms, read back for each page
// found: which page it is, each line as the page shows it, and the page's
// words in order, each as the number of its stem in the page's own sorted
// list of stems. So the best line of a page and the words to mark in it are
// found from this record alone. The words are numbered across the lines, so
// that a phrase may run on into the next line.
struct PageRecord {
    // A word that is not indexed (too long to be a word anyone types).
    static constexpr std::uint32_t NoStem = 0;

    int chapter { 0 };
    int topic { 0 };
    // CP1251, link markup replaced by the captions. Views of the text the
    // record is encoded from or was decoded from, as are the stems.
    std::vector<std::string_view> lines;
    std::vector<std::uint32_t> first_word; // per line: the number of its first word, or of the next word
    std::vector<std::string_view> stems; // sorted, without the term prefix
    std::vector<std::uint32_t> words; // each word's stem: 1 + its place in `stems`, or NoStem

    // The line that holds word `word`.
    int line_of(std::uint32_t word) const;
    // The words of line `line`.
    std::span<const std::uint32_t> line_words(std::size_t line) const;
};

std::string encode_page_record(const PageRecord& record);
// False when `data` is not a record this program wrote. The lines and stems
// are views of `data`.
bool decode_page_record(std::string_view data, PageRecord& record);

}
