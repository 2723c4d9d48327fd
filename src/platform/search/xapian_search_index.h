#pragma once

#include "platform/search/page_record.h"
#include "platform/search/search_query.h"
#include "platform/text_search.h"

#include <memory>
#include <string>
#include <vector>

#include <xapian.h>

namespace platform::search {

// The search index over Xapian: one document per page file, BM25 ranking,
// the Russian Snowball stemmer, and the library's spelling data of the
// pack's own words.
class XapianSearchIndex final : public SearchIndex {
public:
    // Opens the index of the request's page files from the cache folder, or
    // builds it there; builds it for this run only when the cache folder
    // cannot be written. Null when the request was cancelled meanwhile.
    // Throws platform::Error when no index can be made at all.
    static std::unique_ptr<XapianSearchIndex> create(const SearchIndexRequest& request);

    void find(std::string_view query, std::size_t max_hits, SearchResults& results) override;
    void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) override;
    IndexOrigin origin() const override { return m_origin; }

private:
    // A part of the query in the index's terms.
    struct Part {
        QueryPart::Kind kind { QueryPart::Kind::Word };
        std::vector<std::string> stem_terms; // one a word
        std::string beginning; // the folded beginning of a word, for Kind::Beginning
    };
    // The page of a keyword of the keyword index.
    struct KeywordPage {
        std::string folded; // page_words.h's folded_words
        std::string page; // the page's term
        Xapian::docid document { 0 };
        int line { 0 };
    };

    XapianSearchIndex(Xapian::Database database, IndexOrigin origin, bool has_spelling,
        const std::vector<SearchKeyword>& keywords);

    void run(std::string_view query, std::size_t max_hits, SearchResults& results);
    std::vector<Part> compile(const std::vector<QueryPart>& parts);
    static Xapian::Query to_query(const std::vector<Part>& parts);
    bool document_matches(const Xapian::Query& query, const std::string& page) const;
    void add_hit(Xapian::docid document, const std::vector<Part>& parts, const int* line, SearchResults& results);
    int best_line(Xapian::docid document, const std::vector<Part>& parts);
    void positions(Xapian::docid document, const std::string& term, std::vector<Xapian::termpos>& out) const;
    void mark_words(std::string_view snippet, const std::vector<Part>& parts, std::vector<SnippetMark>& marks);
    std::string suggestion(std::string_view query, const std::vector<QueryPart>& parts);
    bool known(const QueryPart& part, std::size_t word);
    std::string stem_term(std::string_view word);

    Xapian::Database m_database;
    IndexOrigin m_origin;
    bool m_has_spelling;
    Xapian::Stem m_stemmer { "russian" };
    std::vector<KeywordPage> m_keywords;

    // Room reused from query to query.
    PageRecord m_record;
    std::vector<int> m_line_score;
    std::vector<int> m_line_part;
    std::vector<std::vector<Xapian::termpos>> m_phrase_positions;
    std::vector<Xapian::termpos> m_positions;
};

}
