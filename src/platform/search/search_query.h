#pragma once

#include "platform/search/page_words.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::search {

// One thing a page must hold to be found: a word in any of its forms, a
// phrase (its words in any of their forms, in order, side by side), or the
// beginning of a word.
struct QueryPart {
    enum class Kind {
        Word,
        Phrase,
        Beginning,
    };
    Kind kind { Kind::Word };
    std::vector<std::string> words; // folded (page_words.h); one unless a phrase
    std::vector<WordSpan> spans; // where each word stands in the typed query
};

// A typed query (CP1251) read into the parts that every page found must hold:
// - a text in double quotes is a phrase (a quote left open runs to the end);
// - words joined by hyphens ("цзу-сань-ли") are a phrase;
// - any other word is a word;
// - the last word, when nothing follows it, is the beginning of a word: the
//   reader is still typing it. Taken from a phrase, it stands on its own.
std::vector<QueryPart> parse_query(std::string_view cp1251);

}
