#pragma once

// The words of page text as the search sees them, in one place for the index,
// the query and the marks in a snippet: a word is a run of letters and digits
// of CP1251 text (a hyphen, like a blank, stands between words), taken in
// lower case with "ё" as "е", in UTF-8 for the stemmer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::search {

// Longer words are not indexed: no reader types them, and the library's
// terms have a length limit.
inline constexpr std::size_t MaxWordBytes = 64;

class WordFolding {
public:
    // The table for all 256 bytes, made once.
    static const WordFolding& get();

    bool is_word_byte(std::uint8_t byte) const { return !m_folded[byte].empty(); }
    // The byte's letter in lower case, "ё" as "е", as UTF-8; empty for a byte
    // between words.
    std::string_view folded(std::uint8_t byte) const { return m_folded[byte]; }

private:
    WordFolding();
    std::array<std::string, 256> m_folded;
};

// One word of a text: bytes [begin, end).
struct WordSpan {
    std::size_t begin { 0 };
    std::size_t end { 0 };
};

// Calls `on_word(span, folded)` for each word of `cp1251` in order; `folded`
// is valid for the call only.
template <typename OnWord> void for_each_word(std::string_view cp1251, OnWord&& on_word)
{
    const WordFolding& folding = WordFolding::get();
    std::string folded;
    std::size_t at = 0;
    while (at < cp1251.size()) {
        if (!folding.is_word_byte(static_cast<std::uint8_t>(cp1251[at]))) {
            ++at;
            continue;
        }
        std::size_t const begin = at;
        folded.clear();
        while (at < cp1251.size() && folding.is_word_byte(static_cast<std::uint8_t>(cp1251[at])))
            folded += folding.folded(static_cast<std::uint8_t>(cp1251[at++]));
        on_word(WordSpan { begin, at }, std::string_view(folded));
    }
}

// The words of `cp1251` folded and joined by one blank: two texts that differ
// only in letter case, "ё" and "е", blanks and punctuation give the same.
std::string folded_words(std::string_view cp1251);

}
