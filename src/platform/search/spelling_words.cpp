#include "platform/search/spelling_words.h"

#include "platform/encoding/cp1251.h"
#include "platform/search/page_words.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace platform::search {

namespace {

// Numbers are no words to suggest.
bool is_number(std::string_view word)
{
    return !word.empty() && word.front() >= '0' && word.front() <= '9';
}

// The edits from `a` to `b` (see SpellingWords::closest), or `most` + 1 when
// there are more than `most`. Both are at most MaxWordBytes long.
int edit_distance(std::string_view a, std::string_view b, int most)
{
    constexpr std::size_t Row = MaxWordBytes + 1;
    std::array<int, Row> before_last {};
    std::array<int, Row> last {};
    std::array<int, Row> row {};
    for (std::size_t j = 0; j <= b.size(); ++j)
        last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = static_cast<int>(i);
        int row_least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            int const change = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({ last[j] + 1, row[j - 1] + 1, last[j - 1] + change });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, before_last[j - 2] + 1);
            row[j] = best;
            row_least = std::min(row_least, best);
        }
        if (row_least > most)
            return most + 1;
        before_last = last;
        last = row;
    }
    return std::min(last[b.size()], most + 1);
}

}

std::string SpellingWords::encode(std::vector<std::pair<std::string, std::uint32_t>> words)
{
    std::vector<std::pair<std::string, std::uint32_t>> kept;
    kept.reserve(words.size());
    for (auto& [word, uses] : words) {
        std::string cp1251 = utf8_to_cp1251(word);
        if (cp1251.empty() || cp1251.size() > MaxWordBytes || is_number(cp1251))
            continue;
        kept.emplace_back(std::move(cp1251), uses);
    }
    std::sort(kept.begin(), kept.end());
    std::string data;
    for (const auto& [word, uses] : kept) {
        data += word;
        data += '\t';
        data += std::to_string(uses);
        data += '\n';
    }
    return data;
}

SpellingWords SpellingWords::decode(std::string data)
{
    SpellingWords words;
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t const tab = data.find('\t', at);
        std::size_t const end = data.find('\n', at);
        if (tab == std::string::npos || end == std::string::npos || tab > end || tab == at
            || tab - at > MaxWordBytes)
            return {};
        std::uint32_t uses = 0;
        auto const [last, failure] = std::from_chars(data.data() + tab + 1, data.data() + end, uses);
        if (failure != std::errc() || last != data.data() + end)
            return {};
        words.m_entries.push_back(
            { static_cast<std::uint32_t>(at), uses, static_cast<std::uint32_t>(tab - at) });
        at = end + 1;
    }
    if (data.size() > UINT32_MAX)
        return {};
    std::stable_sort(words.m_entries.begin(), words.m_entries.end(),
        [](const Entry& a, const Entry& b) { return a.length < b.length; });
    words.m_data = std::move(data);
    return words;
}

std::string SpellingWords::closest(std::string_view word, int most_edits, const std::atomic<bool>* stop) const
{
    if (word.empty() || word.size() > MaxWordBytes || most_edits < 1)
        return {};
    auto const shortest = static_cast<std::uint32_t>(std::max<int>(1, static_cast<int>(word.size()) - most_edits));
    auto const longest = static_cast<std::uint32_t>(word.size()) + static_cast<std::uint32_t>(most_edits);
    auto entry = std::lower_bound(m_entries.begin(), m_entries.end(), shortest,
        [](const Entry& e, std::uint32_t length) { return e.length < length; });
    const Entry* best = nullptr;
    int best_edits = most_edits + 1;
    std::size_t looked = 0;
    for (; entry != m_entries.end() && entry->length <= longest; ++entry) {
        if (stop && ++looked % 1024 == 0 && stop->load(std::memory_order_relaxed))
            return {};
        std::string_view const candidate(m_data.data() + entry->begin, entry->length);
        int const edits = edit_distance(word, candidate, std::min(best_edits, most_edits));
        if (edits == 0 || edits > most_edits)
            continue;
        bool const better = edits < best_edits || (edits == best_edits && entry->uses > best->uses)
            || (edits == best_edits && entry->uses == best->uses
                && candidate < std::string_view(m_data.data() + best->begin, best->length));
        if (better) {
            best = &*entry;
            best_edits = edits;
        }
    }
    return best ? std::string(m_data.data() + best->begin, best->length) : std::string();
}

}
