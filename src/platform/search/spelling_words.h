#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::search {

// The pack's own words, for suggesting a spelling when a query finds nothing:
// each word folded as page_words.h folds it, in CP1251, with how many times
// the pack uses it. The index keeps them as one entry of its metadata, made
// from the words the build met anyway, so that they cost next to nothing to
// build; the closest word is looked for by a scan of the words of about the
// same length, which runs on the search's worker thread.
class SpellingWords {
public:
    SpellingWords() = default;

    // `words`: each folded word (UTF-8, as page_words.h gives it) and its uses.
    static std::string encode(std::vector<std::pair<std::string, std::uint32_t>> words);
    // The words of `data` (from encode()); none when it is not such data.
    static SpellingWords decode(std::string data);

    bool empty() const { return m_entries.empty(); }

    // The word (CP1251) closest to `word` (folded, CP1251): at most
    // `most_edits` edits away, each a letter put in, left out, changed, or two
    // neighbours swapped; of several, the fewest edits away, then the most
    // used, then the first in byte order. Empty when none is close, or when
    // `stop` was set meanwhile. Safe to call from several threads at once.
    std::string closest(std::string_view word, int most_edits, const std::atomic<bool>* stop) const;

private:
    struct Entry {
        std::uint32_t begin { 0 }; // in m_data
        std::uint32_t uses { 0 };
        std::uint32_t length { 0 };
    };

    std::string m_data;
    std::vector<Entry> m_entries; // by length, then in byte order
};

// The metadata key of an index's spelling words.
inline constexpr const char* SpellingKey = "velmora-spelling";

}
