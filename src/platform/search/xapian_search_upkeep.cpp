// The search index beside its queries: the respelling of a query that found
// nothing, which the program runs on its worker thread while the GUI thread
// goes on querying; whether the index was damaged under a query that found
// nothing; and whether a page has changed since it was indexed.

#include "platform/encoding/cp1251.h"
#include "platform/search/index_builder.h"
#include "platform/search/search_query.h"
#include "platform/search/xapian_search_index.h"

#include <algorithm>

namespace platform::search {

// Reads only what no query changes (the stems, the spelling words, the page
// files), with a stemmer of its own: safe beside the other calls.
std::string XapianSearchIndex::respell(std::string_view query, const std::atomic<bool>* stop) const
{
    if (m_spelling.empty())
        return {};
    Xapian::Stem stemmer("russian");
    auto const is_stem = [&](const std::string& term) {
        auto const found = std::lower_bound(m_stems.begin(), m_stems.end(), term,
            [](const Stem& stem, const std::string& wanted) { return stem.term < wanted; });
        return found != m_stems.end() && found->term == term;
    };
    // A word the pack holds, in any form; a word being typed, when a stem of the pack begins with it.
    auto const known = [&](const QueryPart& part, const std::string& folded) {
        if (is_stem(std::string(StemPrefix) + stemmer(folded)))
            return true;
        return part.kind == QueryPart::Kind::Beginning
            && !stems_beginning(std::string(StemPrefix) + folded).empty();
    };

    struct Replacement {
        WordSpan span;
        std::string word; // CP1251
    };
    std::vector<Replacement> replacements;
    for (const QueryPart& part : parse_query(query)) {
        for (std::size_t i = 0; i < part.words.size(); ++i) {
            if (stop && stop->load(std::memory_order_relaxed))
                return {};
            const std::string& word = part.words[i];
            if (known(part, word))
                continue;
            std::size_t const letters = part.spans[i].end - part.spans[i].begin;
            std::string close = m_spelling.closest(utf8_to_cp1251(word), letters >= 5 ? 2 : 1, stop);
            if (close.empty())
                return {};
            replacements.push_back({ part.spans[i], std::move(close) });
        }
    }
    if (replacements.empty())
        return {};
    std::sort(replacements.begin(), replacements.end(),
        [](const Replacement& a, const Replacement& b) { return a.span.begin < b.span.begin; });
    std::string respelled;
    std::size_t at = 0;
    for (const Replacement& replacement : replacements) {
        respelled.append(query.substr(at, replacement.span.begin - at));
        respelled += replacement.word;
        at = replacement.span.end;
    }
    respelled.append(query.substr(at));
    return respelled;
}

// Whether a query that found no page stands for a stem that the index held
// on pages when it was opened, and whose postings are gone since: its files
// were damaged while it was open, and the library reads damaged postings
// without always telling. Looked at only when nothing was found.
bool XapianSearchIndex::postings_lost(std::string_view query)
{
    std::vector<QueryPart> const parts = parse_query(query);
    if (parts.empty())
        return false;
    for (const Part& part : compile(parts)) {
        for (const std::string& term : part.stem_terms) {
            if (pages_with(term) == 0)
                continue;
            Xapian::PostingIterator const posting = m_database.postlist_begin(term);
            if (posting == m_database.postlist_end(term))
                return true;
            std::string const record_data = m_database.get_document(*posting).get_value(RecordSlot);
            PageRecord record;
            if (!decode_page_record(record_data, record))
                return true;
        }
    }
    return false;
}

bool XapianSearchIndex::page_changed(const SearchPage& page) const
{
    auto const file = std::find_if(m_files.begin(), m_files.end(), [&](const PageFile& indexed) {
        return indexed.page.chapter == page.chapter && indexed.page.topic == page.topic;
    });
    return file != m_files.end() && page_file_changed(m_text_folder, *file);
}

}
