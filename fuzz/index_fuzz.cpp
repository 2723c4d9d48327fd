// The index file: each line split into keyword, page file and line number;
// then the search as typing drives it, and the opening of every entry's page.

#include "content/capacities.h"
#include "extras/index_search.h"
#include "platform/encoding/text_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

char folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first line is what the reader types (a search a key, as many keys
    // as a search line holds); the rest is the index file.
    platform::TextFile file { std::string(reinterpret_cast<const char*>(data), size) };
    std::string const typed = file.read_line().substr(0, 64);
    static std::array<SearchHL, content::MaxIndexEntries> entries;
    std::size_t count = 0;
    while (!file.at_end() && count < entries.size()) {
        std::string const line = file.read_line();
        SearchHL const entry = parse_index_line(line);
        check(entry.Keyword.size() + entry.Target.size() + entry.LineText.size() <= line.size());
        check(line.starts_with(entry.Keyword));
        check(entry.Keyword.find(" s") == std::string::npos);
        check(entry.Target.empty() || entry.Target[0] == 's');
        check(entry.Target.find(' ') == std::string::npos);
        if (auto const target = split_page_target(entry.Target))
            check(target->scene >= 1 && target->scene <= 15 && target->topic >= 0);
        (void)parse_decimal(entry.LineText);
        entries[count++] = entry;
    }

    std::span<const SearchHL> const index(entries.data(), count);
    std::string prefix;
    for (char c : typed) {
        prefix += c;
        int const found = find_index_entry(index, prefix);
        check(found >= -1 && found < static_cast<int>(count));
        if (found < 0) {
            prefix.pop_back();
            continue;
        }
        std::string_view const keyword = index[found].Keyword;
        check(keyword.size() >= prefix.size());
        for (std::size_t i = 0; i < prefix.size(); ++i)
            check(folded(keyword[i]) == folded(prefix[i]));
        // No entry before it matches.
        if (found > 0)
            check(find_index_entry(index.first(found), prefix) == -1);
    }
    return 0;
}
