// The keyword index file: a line read as a keyword, its page file and line,
// and the first keyword that begins with what the reader typed.

#include "extras/index_search.h"

namespace {

char fold_latin(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool starts_with_folded(std::string_view keyword, std::string_view prefix)
{
    if (keyword.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold_latin(keyword[i]) != fold_latin(prefix[i]))
            return false;
    }
    return true;
}

}

SearchHL parse_index_line(std::string_view line)
{
    SearchHL entry;
    std::size_t const split = line.find(" s");
    if (split == std::string_view::npos) {
        entry.Keyword = line;
        return entry;
    }
    entry.Keyword = line.substr(0, split);
    std::size_t const target_end = line.find(' ', split + 1);
    if (target_end == std::string_view::npos) {
        entry.Target = line.substr(split + 1);
    } else {
        entry.Target = line.substr(split + 1, target_end - split - 1);
        entry.LineText = line.substr(target_end + 1);
    }
    return entry;
}

int find_index_entry(std::span<const SearchHL> entries, std::string_view prefix)
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (starts_with_folded(entries[k].Keyword, prefix))
            return static_cast<int>(k);
    }
    return -1;
}
