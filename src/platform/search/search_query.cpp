#include "platform/search/search_query.h"

#include <cstdint>

namespace platform::search {

namespace {

void flush(std::vector<QueryPart>& parts, QueryPart& part)
{
    if (part.words.empty())
        return;
    part.kind = part.words.size() > 1 ? QueryPart::Kind::Phrase : QueryPart::Kind::Word;
    parts.push_back(std::move(part));
    part = QueryPart();
}

// The last word of `parts`, typed to the end of the query, becomes a beginning of its own.
void take_last_word_as_beginning(std::vector<QueryPart>& parts)
{
    QueryPart& last = parts.back();
    QueryPart beginning;
    beginning.kind = QueryPart::Kind::Beginning;
    beginning.words.push_back(std::move(last.words.back()));
    beginning.spans.push_back(last.spans.back());
    last.words.pop_back();
    last.spans.pop_back();
    if (last.words.empty())
        parts.pop_back();
    else if (last.words.size() == 1)
        last.kind = QueryPart::Kind::Word;
    parts.push_back(std::move(beginning));
}

}

std::vector<QueryPart> parse_query(std::string_view cp1251)
{
    const WordFolding& folding = WordFolding::get();
    auto const word_byte_at = [&](std::size_t at) {
        return at < cp1251.size() && folding.is_word_byte(static_cast<std::uint8_t>(cp1251[at]));
    };
    std::vector<QueryPart> parts;
    QueryPart part;
    bool in_quotes = false;
    bool joined = false; // the word before was followed by a hyphen and another word
    std::size_t at = 0;
    while (at < cp1251.size()) {
        char const c = cp1251[at];
        if (c == '"') {
            flush(parts, part);
            in_quotes = !in_quotes;
            ++at;
            continue;
        }
        if (!word_byte_at(at)) {
            if (!in_quotes)
                flush(parts, part);
            ++at;
            continue;
        }
        if (!in_quotes && !joined)
            flush(parts, part);
        std::size_t const begin = at;
        std::string folded;
        while (word_byte_at(at))
            folded += folding.folded(static_cast<std::uint8_t>(cp1251[at++]));
        part.words.push_back(std::move(folded));
        part.spans.push_back({ begin, at });
        joined = !in_quotes && at < cp1251.size() && cp1251[at] == '-' && word_byte_at(at + 1);
        if (joined)
            ++at;
    }
    flush(parts, part);
    if (!parts.empty() && word_byte_at(cp1251.size() - 1))
        take_last_word_as_beginning(parts);
    return parts;
}

}
