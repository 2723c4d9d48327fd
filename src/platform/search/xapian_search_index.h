#pragma once

#include "platform/search/page_manifest.h"
#include "platform/search/page_record.h"
#include "platform/search/search_query.h"
#include "platform/search/spelling_words.h"
#include "platform/services/text_search.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <xapian.h>

namespace platform::search {

// The search index over Xapian: one document per page file, BM25 ranking,
// the Russian Snowball stemmer, and the pack's own words for spelling
// suggestions.
class XapianSearchIndex final : public SearchIndex {
public:
    // Opens the index of the request's page files from the cache folder, or
    // builds it there; builds it for this run only when the cache folder
    // cannot be written, and in memory when no folder can. An index kept in
    // the cache that will not open or read whole is built anew. Null when the
    // request was cancelled meanwhile. Throws platform::Error when no index
    // can be made at all.
    static std::unique_ptr<XapianSearchIndex> create(const SearchIndexRequest& request);

    void find(std::string_view query, std::size_t max_hits, SearchResults& results) override;
    void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) override;
    IndexOrigin origin() const override { return m_origin; }
    bool damaged() const override { return m_damaged; }
    std::string respell(std::string_view query, const std::atomic<bool>* stop) const override;
    bool page_changed(const SearchPage& page) const override;

private:
    // A part of the query in the index's terms.
    struct Part {
        QueryPart::Kind kind { QueryPart::Kind::Word };
        // A word: its stem; a phrase: its words' stems, in order; a
        // beginning: the stems it may stand for.
        std::vector<std::string> stem_terms;
        std::string beginning; // the folded beginning of a word, for Kind::Beginning
        // How telling it is to find the part on a line: the fewer the pages
        // that hold it, the more (its inverse document frequency).
        double weight { 0 };
    };
    // A stem of the pack and the number of pages it is on.
    struct Stem {
        std::string term;
        Xapian::doccount pages { 0 };
    };
    // The page of a keyword of the keyword index.
    struct KeywordPage {
        std::string folded; // page_words.h's folded_words
        std::string page; // the page's term
        Xapian::docid document { 0 };
        int line { 0 };
    };

    XapianSearchIndex(Xapian::Database database, IndexOrigin origin, const std::vector<SearchKeyword>& keywords);

    void run(std::string_view query, std::size_t max_hits, SearchResults& results);
    std::vector<Part> compile(const std::vector<QueryPart>& parts);
    static Xapian::Query to_query(const std::vector<Part>& parts);
    bool document_matches(const Xapian::Query& query, const std::string& page) const;
    void add_hit(Xapian::docid document, const std::vector<Part>& parts, const int* line, SearchResults& results);
    void find_stems(const std::vector<Part>& parts);
    int best_line(const std::vector<Part>& parts);
    void mark_words(std::size_t line, std::string_view snippet, std::vector<SnippetMark>& marks);
    void mark_text(std::string_view text, const std::vector<Part>& parts, std::vector<SnippetMark>& marks);
    std::string stem_term(std::string_view word);
    bool postings_lost(std::string_view query);
    // The stems of the pack that begin with `stem_prefix`, in term order.
    std::span<const Stem> stems_beginning(std::string_view stem_prefix) const;
    // The pages that hold stem `term`.
    Xapian::doccount pages_with(std::string_view term) const;
    void expand_beginning(std::string_view beginning, std::vector<std::string>& stem_terms);

    Xapian::Database m_database;
    IndexOrigin m_origin;
    bool m_damaged { false };
    Xapian::Stem m_stemmer { "russian" };
    std::vector<KeywordPage> m_keywords;
    // Every stem of the pack in term order: the beginning of a word is looked up here.
    std::vector<Stem> m_stems;
    // Read only once made, as respell() may read them on another thread.
    SpellingWords m_spelling;
    std::string m_text_folder;
    std::vector<PageFile> m_files; // as they were when the index was made

    // Room reused from query to query.
    std::string m_record_data;
    PageRecord m_record;
    std::vector<const Stem*> m_candidates;
    // Of the page found: by stem number, the parts (bit k: part k) that stand for the stem,
    // and whether its words are marked; each phrase part's stems; each line's score.
    std::vector<std::uint32_t> m_stem_parts;
    std::vector<char> m_stem_marked;
    std::vector<std::vector<std::uint32_t>> m_phrases;
    struct LineScore {
        int parts { 0 }; // how many of the query's parts the line holds
        double weight { 0 }; // their weights together
        auto operator<=>(const LineScore&) const = default;
    };
    std::vector<LineScore> m_line_score;
};

}
