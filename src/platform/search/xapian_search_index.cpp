#include "platform/search/xapian_search_index.h"

#include "platform/cp1251.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/search/index_builder.h"
#include "platform/search/index_cache.h"
#include "platform/search/page_manifest.h"
#include "platform/search/page_words.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::search {

namespace fs = std::filesystem;

namespace {

// The beginning of a word stands for at most this many of the pack's words,
// the most frequent first.
constexpr Xapian::termcount BeginningExpansion = 200;

// ---- Making the index ------------------------------------------------------

// Reads a little of every table of `database`: the library opens some of its
// files only when first read, and the folder may go away once it is open
// (an index made for this run only; an index another program replaced).
void open_every_table(const Xapian::Database& database, bool has_spelling)
{
    Xapian::PostingIterator const first = database.postlist_begin("");
    if (first != database.postlist_end("")) {
        Xapian::docid const document = *first;
        (void)database.get_document(document).get_data();
        Xapian::TermIterator term = database.termlist_begin(document);
        term.skip_to(std::string(StemPrefix));
        if (term != database.termlist_end(document) && (*term).starts_with(StemPrefix))
            (void)database.positionlist_begin(document, *term);
    }
    if (has_spelling)
        (void)database.get_spelling_suggestion("а");
}

// The index in `folder`, if it opens and was made from `manifest`.
std::optional<Xapian::Database> open_index(const std::string& folder, const std::string& manifest)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    try {
        Xapian::Database database(folder);
        if (database.get_metadata(ManifestKey) != manifest)
            return std::nullopt;
        open_every_table(database, true);
        return database;
    } catch (const Xapian::Error& failure) {
        log_warning("указатель поиска " + folder + " не читается: " + failure.get_description());
        return std::nullopt;
    }
}

enum class BuildResult {
    Built,
    Cancelled,
    Failed,
};

BuildResult build_in_folder(const std::string& folder, const std::vector<PageFile>& files,
    const std::string& manifest, const std::atomic<bool>* cancel)
{
    try {
        Xapian::WritableDatabase database(folder, Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS);
        if (!build_index(database, files, manifest, Spelling::Kept, cancel))
            return BuildResult::Cancelled;
        database.close();
        return BuildResult::Built;
    } catch (const Xapian::Error& failure) {
        log_warning("указатель поиска не удаётся построить в " + folder + ": " + failure.get_description());
        return BuildResult::Failed;
    }
}

Xapian::WritableDatabase in_memory_database()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return Xapian::InMemory::open();
#pragma GCC diagnostic pop
}

void remove_folder(const std::string& folder)
{
    std::error_code error;
    fs::remove_all(folder, error);
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

}

std::unique_ptr<XapianSearchIndex> XapianSearchIndex::create(const SearchIndexRequest& request)
{
    const SearchSource& source = request.source;
    auto const started = std::chrono::steady_clock::now();
    auto const made = [&](Xapian::Database database, IndexOrigin origin, bool has_spelling) {
        auto const took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        static constexpr const char* origin_names[] = { "opened", "built", "built for this run" };
        log_debug(LogChannel::Search,
            std::string("search index ") + origin_names[static_cast<int>(origin)] + " in "
                + std::to_string(took.count()) + " ms: " + std::to_string(database.get_doccount()) + " pages");
        return std::unique_ptr<XapianSearchIndex>(
            new XapianSearchIndex(std::move(database), origin, has_spelling, source.keywords));
    };

    std::vector<PageFile> const files = find_page_files(source);
    std::string const manifest = page_manifest(source.text_folder, files);

    if (!request.cache_folder.empty()) {
        IndexCache const cache(request.cache_folder, source.text_folder, manifest);
        if (auto database = open_index(cache.index_folder(), manifest))
            return made(std::move(*database), IndexOrigin::Opened, true);
        // Whatever is in the way would not open: an index cut short, or not ours.
        cache.discard();
        if (auto folder = cache.make_build_folder()) {
            BuildResult const result = build_in_folder(*folder, files, manifest, request.cancel);
            if (result == BuildResult::Cancelled) {
                remove_folder(*folder);
                return nullptr;
            }
            if (result == BuildResult::Built) {
                // Another program may have put the same index in place first: either serves.
                (void)cache.publish(*folder);
                if (auto database = open_index(cache.index_folder(), manifest)) {
                    cache.remove_stale();
                    return made(std::move(*database), IndexOrigin::Built, true);
                }
            } else {
                remove_folder(*folder);
            }
        }
        log_debug(LogChannel::Search, "the cache folder " + request.cache_folder + " cannot be written");
    }

    // For this run only: in a folder of its own, removed as soon as the index is open.
    if (auto folder = make_private_build_folder()) {
        BuildResult const result = build_in_folder(*folder, files, manifest, request.cancel);
        std::optional<Xapian::Database> database;
        if (result == BuildResult::Built)
            database = open_index(*folder, manifest);
        remove_folder(*folder);
        if (result == BuildResult::Cancelled)
            return nullptr;
        if (database)
            return made(std::move(*database), IndexOrigin::BuiltUncached, true);
    }
    // No folder at all can be written: the library's in-memory database, which keeps no spelling data.
    try {
        Xapian::WritableDatabase database = in_memory_database();
        if (!build_index(database, files, manifest, Spelling::NotKept, request.cancel))
            return nullptr;
        return made(std::move(database), IndexOrigin::BuiltUncached, false);
    } catch (const Xapian::Error& failure) {
        if (cancelled(request.cancel))
            return nullptr;
        throw Error("указатель поиска не удаётся построить: " + failure.get_description());
    }
}

XapianSearchIndex::XapianSearchIndex(
    Xapian::Database database, IndexOrigin origin, bool has_spelling, const std::vector<SearchKeyword>& keywords)
    : m_database(std::move(database))
    , m_origin(origin)
    , m_has_spelling(has_spelling)
{
    for (const SearchKeyword& keyword : keywords) {
        std::string const term = page_term(keyword.chapter, keyword.topic);
        Xapian::PostingIterator const page = m_database.postlist_begin(term);
        if (page == m_database.postlist_end(term))
            continue;
        std::string folded = folded_words(keyword.keyword);
        if (!folded.empty())
            m_keywords.push_back({ std::move(folded), term, *page, keyword.line });
    }
}

// ---- Answering a query -------------------------------------------------------

void XapianSearchIndex::find(std::string_view query, std::size_t max_hits, SearchResults& results)
{
    results.clear();
    try {
        run(query, max_hits, results);
    } catch (const Xapian::Error& failure) {
        results.clear();
        log_warning("поиск не удался: " + failure.get_description());
    }
}

void XapianSearchIndex::mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks)
{
    marks.clear();
    try {
        std::vector<QueryPart> const parts = parse_query(query);
        if (!parts.empty())
            mark_words(text, compile(parts), marks);
    } catch (const Xapian::Error& failure) {
        marks.clear();
        log_warning("поиск не удался: " + failure.get_description());
    }
}

std::string XapianSearchIndex::stem_term(std::string_view word)
{
    return std::string(StemPrefix) + m_stemmer(std::string(word));
}

std::vector<XapianSearchIndex::Part> XapianSearchIndex::compile(const std::vector<QueryPart>& parts)
{
    std::vector<Part> compiled;
    compiled.reserve(parts.size());
    for (const QueryPart& part : parts) {
        Part& out = compiled.emplace_back();
        out.kind = part.kind;
        for (const std::string& word : part.words)
            out.stem_terms.push_back(stem_term(word));
        if (part.kind == QueryPart::Kind::Beginning)
            out.beginning = part.words.front();
    }
    return compiled;
}

Xapian::Query XapianSearchIndex::to_query(const std::vector<Part>& parts)
{
    std::vector<Xapian::Query> required;
    required.reserve(parts.size());
    for (const Part& part : parts) {
        switch (part.kind) {
        case QueryPart::Kind::Word:
            required.emplace_back(part.stem_terms.front());
            break;
        case QueryPart::Kind::Beginning:
            required.emplace_back(Xapian::Query::OP_OR, Xapian::Query(part.stem_terms.front()),
                Xapian::Query(Xapian::Query::OP_WILDCARD, part.beginning, BeginningExpansion,
                    Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT));
            break;
        case QueryPart::Kind::Phrase:
            required.emplace_back(Xapian::Query::OP_PHRASE, part.stem_terms.begin(), part.stem_terms.end(),
                static_cast<Xapian::termcount>(part.stem_terms.size()));
            break;
        }
    }
    return Xapian::Query(Xapian::Query::OP_AND, required.begin(), required.end());
}

bool XapianSearchIndex::document_matches(const Xapian::Query& query, const std::string& page) const
{
    Xapian::Enquire enquire(m_database);
    enquire.set_query(Xapian::Query(Xapian::Query::OP_FILTER, query, Xapian::Query(page)));
    return enquire.get_mset(0, 1).size() > 0;
}

void XapianSearchIndex::run(std::string_view query, std::size_t max_hits, SearchResults& results)
{
    std::vector<QueryPart> const parts = parse_query(query);
    if (parts.empty())
        return;
    std::vector<Part> const compiled = compile(parts);
    Xapian::Query const xapian_query = to_query(compiled);

    // The pages of keywords that are the query itself come first.
    std::vector<const KeywordPage*> first;
    std::string const folded = folded_words(query);
    for (const KeywordPage& keyword : m_keywords) {
        if (keyword.folded == folded
            && std::none_of(first.begin(), first.end(),
                [&](const KeywordPage* page) { return page->document == keyword.document; }))
            first.push_back(&keyword);
    }

    Xapian::Enquire enquire(m_database);
    enquire.set_query(xapian_query);
    // Every match is weighed so that the count of pages is exact.
    Xapian::MSet const matches = enquire.get_mset(0, static_cast<Xapian::doccount>(max_hits + first.size()),
        m_database.get_doccount());
    results.total_pages = static_cast<int>(matches.get_matches_estimated());

    for (const KeywordPage* keyword : first) {
        bool const matched = matches.size() > 0
            && (std::find(matches.begin(), matches.end(), keyword->document) != matches.end()
                || document_matches(xapian_query, keyword->page));
        if (!matched)
            results.total_pages += 1;
        if (results.hits.size() < max_hits)
            add_hit(keyword->document, compiled, matched ? nullptr : &keyword->line, results);
    }
    for (Xapian::MSetIterator match = matches.begin(); match != matches.end(); ++match) {
        if (results.hits.size() >= max_hits)
            break;
        Xapian::docid const document = *match;
        if (std::any_of(first.begin(), first.end(),
                [&](const KeywordPage* keyword) { return keyword->document == document; }))
            continue;
        add_hit(document, compiled, nullptr, results);
    }
    if (results.total_pages == 0 && m_has_spelling)
        results.suggestion = suggestion(query, parts);
}

void XapianSearchIndex::add_hit(
    Xapian::docid document, const std::vector<Part>& parts, const int* line, SearchResults& results)
{
    if (!decode_page_record(m_database.get_document(document).get_data(), m_record))
        return;
    SearchHit& hit = results.hits.emplace_back();
    hit.chapter = m_record.chapter;
    hit.topic = m_record.topic;
    hit.line = line ? *line : best_line(document, parts);
    if (hit.line >= 0 && hit.line < static_cast<int>(m_record.lines.size())) {
        hit.snippet = m_record.lines[static_cast<std::size_t>(hit.line)];
        mark_words(hit.snippet, parts, hit.marks);
    }
}

void XapianSearchIndex::positions(
    Xapian::docid document, const std::string& term, std::vector<Xapian::termpos>& out) const
{
    out.clear();
    for (Xapian::PositionIterator at = m_database.positionlist_begin(document, term);
         at != m_database.positionlist_end(document, term); ++at)
        out.push_back(*at);
}

// The line that holds the most of the query's parts; of several, the first.
int XapianSearchIndex::best_line(Xapian::docid document, const std::vector<Part>& parts)
{
    std::size_t const lines = m_record.lines.size();
    if (lines == 0)
        return 0;
    m_line_score.assign(lines, 0);
    m_line_part.assign(lines, -1);
    int part_number = 0;
    auto const credit = [&](Xapian::termpos position) {
        auto const line = static_cast<std::size_t>(m_record.line_of(position));
        if (m_line_part[line] != part_number) {
            m_line_part[line] = part_number;
            m_line_score[line] += 1;
        }
    };
    for (const Part& part : parts) {
        switch (part.kind) {
        case QueryPart::Kind::Word:
            positions(document, part.stem_terms.front(), m_positions);
            std::for_each(m_positions.begin(), m_positions.end(), credit);
            break;
        case QueryPart::Kind::Beginning: {
            positions(document, part.stem_terms.front(), m_positions);
            std::for_each(m_positions.begin(), m_positions.end(), credit);
            Xapian::TermIterator term = m_database.termlist_begin(document);
            for (term.skip_to(part.beginning);
                 term != m_database.termlist_end(document) && (*term).starts_with(part.beginning); ++term) {
                positions(document, stem_term(*term), m_positions);
                std::for_each(m_positions.begin(), m_positions.end(), credit);
            }
            break;
        }
        case QueryPart::Kind::Phrase: {
            m_phrase_positions.resize(part.stem_terms.size());
            for (std::size_t i = 0; i < part.stem_terms.size(); ++i)
                positions(document, part.stem_terms[i], m_phrase_positions[i]);
            for (Xapian::termpos const start : m_phrase_positions.front()) {
                bool whole = true;
                for (std::size_t i = 1; i < part.stem_terms.size() && whole; ++i)
                    whole = std::binary_search(m_phrase_positions[i].begin(), m_phrase_positions[i].end(),
                        start + static_cast<Xapian::termpos>(i));
                if (whole)
                    credit(start);
            }
            break;
        }
        }
        ++part_number;
    }
    return static_cast<int>(std::max_element(m_line_score.begin(), m_line_score.end()) - m_line_score.begin());
}

void XapianSearchIndex::mark_words(
    std::string_view snippet, const std::vector<Part>& parts, std::vector<SnippetMark>& marks)
{
    marks.clear();
    for_each_word(snippet, [&](WordSpan span, std::string_view word) {
        bool found = std::any_of(parts.begin(), parts.end(), [&](const Part& part) {
            return part.kind == QueryPart::Kind::Beginning && word.starts_with(part.beginning);
        });
        if (!found && word.size() <= MaxWordBytes) {
            std::string const term = stem_term(word);
            found = std::any_of(parts.begin(), parts.end(), [&](const Part& part) {
                return std::find(part.stem_terms.begin(), part.stem_terms.end(), term) != part.stem_terms.end();
            });
        }
        if (found)
            marks.push_back({ span.begin, span.end });
    });
}

// ---- Spelling ----------------------------------------------------------------

bool XapianSearchIndex::known(const QueryPart& part, std::size_t word)
{
    const std::string& folded = part.words[word];
    if (m_database.term_exists(stem_term(folded)))
        return true;
    return part.kind == QueryPart::Kind::Beginning
        && m_database.allterms_begin(folded) != m_database.allterms_end(folded);
}

// The query with each word that no page holds replaced by the closest of the
// pack's words, when every such word has one and the new query finds pages.
std::string XapianSearchIndex::suggestion(std::string_view query, const std::vector<QueryPart>& parts)
{
    struct Replacement {
        WordSpan span;
        std::string word; // CP1251
    };
    std::vector<Replacement> replacements;
    for (const QueryPart& part : parts) {
        for (std::size_t i = 0; i < part.words.size(); ++i) {
            if (known(part, i))
                continue;
            const std::string& word = part.words[i];
            std::size_t const letters = part.spans[i].end - part.spans[i].begin;
            std::string const close = m_database.get_spelling_suggestion(word, letters >= 5 ? 2 : 1);
            if (close.empty())
                return {};
            replacements.push_back({ part.spans[i], utf8_to_cp1251(close) });
        }
    }
    if (replacements.empty())
        return {};
    std::sort(replacements.begin(), replacements.end(),
        [](const Replacement& a, const Replacement& b) { return a.span.begin < b.span.begin; });
    std::string corrected;
    std::size_t at = 0;
    for (const Replacement& replacement : replacements) {
        corrected.append(query.substr(at, replacement.span.begin - at));
        corrected += replacement.word;
        at = replacement.span.end;
    }
    corrected.append(query.substr(at));

    std::vector<QueryPart> const corrected_parts = parse_query(corrected);
    if (corrected_parts.empty())
        return {};
    Xapian::Enquire enquire(m_database);
    enquire.set_query(to_query(compile(corrected_parts)));
    return enquire.get_mset(0, 1).size() > 0 ? corrected : std::string();
}

}
