#include "platform/search/xapian_search_index.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/search/index_builder.h"
#include "platform/search/index_cache.h"
#include "platform/search/page_manifest.h"
#include "platform/search/page_words.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include <malloc.h>

namespace platform::search {

namespace fs = std::filesystem;

namespace {

// The beginning of a word stands for the stems of the pack that begin with
// it, those on the most pages first: at most this many, and no more than
// make up this many times the pack's pages between them (but one at least),
// so that a short beginning costs no more than a whole word at each keystroke.
constexpr std::size_t MostStemsForABeginning = 10;
constexpr Xapian::doccount PagesForABeginning = 1;

// Pages are counted exactly up to this many; past it the count is the
// library's estimate, which costs far less for a word on most pages.
constexpr Xapian::doccount PagesCountedExactly = 100;

// ---- Making the index ------------------------------------------------------

// Reads a little of every table of `database`: the library opens some of its
// files only when first read, and the folder may go away once it is open
// (an index made for this run only; an index another program replaced).
void open_every_table(const Xapian::Database& database)
{
    Xapian::PostingIterator const first = database.postlist_begin("");
    if (first != database.postlist_end("")) {
        Xapian::docid const document = *first;
        std::string const record = database.get_document(document).get_value(RecordSlot);
        // Any stem of the page will do to read the positions.
        PageRecord page;
        if (decode_page_record(record, page) && !page.stems.empty())
            (void)database.positionlist_begin(document, std::string(StemPrefix) + std::string(page.stems.front()));
    }
}

// The index in `folder`, if it opens and was made from `manifest`.
std::optional<Xapian::Database> open_index(const std::string& folder, const std::string& manifest)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    if (!index_is_whole(folder)) {
        log_warning("указатель поиска " + folder + " повреждён или неполон");
        return std::nullopt;
    }
    try {
        Xapian::Database database(folder);
        if (database.get_metadata(ManifestKey) != manifest)
            return std::nullopt;
        open_every_table(database);
        return database;
    } catch (const Xapian::Error& failure) {
        log_warning("указатель поиска " + folder + " не читается: " + failure.get_description());
        return std::nullopt;
    }
}

// The building's memory, freed but kept by the allocator, goes back to the
// system: a build of a large pack peaks at hundreds of megabytes.
void give_back_memory()
{
    (void)malloc_trim(0);
}

// A failure to read the index's files, damaged after it was made: the
// library's database errors, and postings of pages that are not there.
bool is_damage(const Xapian::Error& failure)
{
    std::string_view const type = failure.get_type();
    return type.starts_with("Database") || type == "DocNotFoundError";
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
        // The folder is the build's own and is dropped if the build fails, so
        // the library may write in place and leave the syncing to the end
        // (IndexCache::publish). No list of terms per page is kept: the
        // search never reads one.
        Xapian::WritableDatabase database(folder,
            Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_TERMLIST
                | Xapian::DB_DANGEROUS | Xapian::DB_NO_SYNC);
        if (!build_index(database, files, manifest, cancel))
            return BuildResult::Cancelled;
        database.close();
        give_back_memory();
        return seal_index(folder) ? BuildResult::Built : BuildResult::Failed;
    } catch (const Xapian::Error& failure) {
        log_warning("указатель поиска не удаётся построить в " + folder + ": " + failure.get_description());
        give_back_memory();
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
    std::vector<PageFile> const files = find_page_files(source);
    std::string const manifest = page_manifest(source.text_folder, files);
    auto const made = [&](Xapian::Database database, IndexOrigin origin) {
        auto const took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        static constexpr const char* origin_names[] = { "opened", "built", "built for this run" };
        log_debug(LogChannel::Search,
            std::string("search index ") + origin_names[static_cast<int>(origin)] + " in "
                + std::to_string(took.count()) + " ms: " + std::to_string(database.get_doccount()) + " pages");
        auto index = std::unique_ptr<XapianSearchIndex>(new XapianSearchIndex(std::move(database), origin, source.keywords));
        index->m_text_folder = source.text_folder;
        index->m_files = files;
        return index;
    };
    auto const building_in = [&](const std::string& folder) {
        if (request.building_in)
            request.building_in(folder);
    };

    if (!request.cache_folder.empty()) {
        IndexCache const cache(request.cache_folder, source.text_folder, manifest);
        if (auto database = request.rebuild ? std::nullopt : open_index(cache.index_folder(), manifest)) {
            try {
                auto index = made(std::move(*database), IndexOrigin::Opened);
                // What a run that was killed while building left behind goes now.
                cache.remove_stale();
                return index;
            } catch (const Xapian::Error& failure) {
                log_warning("указатель поиска " + cache.index_folder() + " не читается: " + failure.get_description());
            }
        }
        // Whatever is in the way would not open: an index cut short, damaged, or not ours.
        cache.discard();
        if (auto folder = cache.make_build_folder()) {
            building_in(*folder);
            BuildResult const result = build_in_folder(*folder, files, manifest, request.cancel);
            if (result == BuildResult::Cancelled) {
                remove_folder(*folder);
                building_in({});
                return nullptr;
            }
            if (result == BuildResult::Built) {
                // Another program may have put the same index in place first: either serves.
                (void)cache.publish(*folder);
                building_in({});
                if (auto database = open_index(cache.index_folder(), manifest)) {
                    cache.remove_stale();
                    return made(std::move(*database), IndexOrigin::Built);
                }
            } else {
                remove_folder(*folder);
                building_in({});
            }
        }
        log_debug(LogChannel::Search, "the cache folder " + request.cache_folder + " cannot be written");
    }

    // For this run only: in a folder of its own, removed as soon as the index is open.
    if (auto folder = make_private_build_folder()) {
        building_in(*folder);
        BuildResult const result = build_in_folder(*folder, files, manifest, request.cancel);
        std::optional<Xapian::Database> database;
        if (result == BuildResult::Built)
            database = open_index(*folder, manifest);
        remove_folder(*folder);
        building_in({});
        if (result == BuildResult::Cancelled)
            return nullptr;
        if (database)
            return made(std::move(*database), IndexOrigin::BuiltUncached);
    }
    // No folder at all can be written: the library's in-memory database.
    try {
        Xapian::WritableDatabase database = in_memory_database();
        if (!build_index(database, files, manifest, request.cancel))
            return nullptr;
        give_back_memory();
        return made(std::move(database), IndexOrigin::BuiltUncached);
    } catch (const Xapian::Error& failure) {
        if (cancelled(request.cancel))
            return nullptr;
        throw Error("указатель поиска не удаётся построить: " + failure.get_description());
    }
}

XapianSearchIndex::XapianSearchIndex(
    Xapian::Database database, IndexOrigin origin, const std::vector<SearchKeyword>& keywords)
    : m_database(std::move(database))
    , m_origin(origin)
    , m_spelling(SpellingWords::decode(m_database.get_metadata(SpellingKey)))
{
    std::string const stem_prefix(StemPrefix);
    for (Xapian::TermIterator term = m_database.allterms_begin(stem_prefix);
         term != m_database.allterms_end(stem_prefix); ++term)
        m_stems.push_back({ *term, term.get_termfreq() });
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
        if (results.total_pages == 0 && postings_lost(query)) {
            results.clear();
            m_damaged = true;
        }
    } catch (const Xapian::Error& failure) {
        results.clear();
        m_damaged = m_damaged || is_damage(failure);
        log_warning("поиск не удался: " + failure.get_description());
    }
}

void XapianSearchIndex::mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks)
{
    marks.clear();
    try {
        std::vector<QueryPart> const parts = parse_query(query);
        if (!parts.empty())
            mark_text(text, compile(parts), marks);
    } catch (const Xapian::Error& failure) {
        marks.clear();
        m_damaged = m_damaged || is_damage(failure);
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
    double const pack_pages = m_database.get_doccount();
    for (const QueryPart& part : parts) {
        Part& out = compiled.emplace_back();
        out.kind = part.kind;
        if (part.kind == QueryPart::Kind::Beginning) {
            out.beginning = part.words.front();
            expand_beginning(out.beginning, out.stem_terms);
        } else {
            for (const std::string& word : part.words)
                out.stem_terms.push_back(stem_term(word));
        }
        // A beginning is on the pages of any of its stems, a phrase on no
        // more pages than its rarest word.
        double pages = part.kind == QueryPart::Kind::Phrase ? pack_pages : 0;
        for (const std::string& term : out.stem_terms) {
            double const with = pages_with(term);
            pages = part.kind == QueryPart::Kind::Phrase ? std::min(pages, with) : pages + with;
        }
        out.weight = std::log((pack_pages + 1) / (std::min(pages, pack_pages) + 0.5));
    }
    return compiled;
}

Xapian::doccount XapianSearchIndex::pages_with(std::string_view term) const
{
    std::span<const Stem> const stems = stems_beginning(term);
    return !stems.empty() && stems.front().term == term ? stems.front().pages : 0;
}

std::span<const XapianSearchIndex::Stem> XapianSearchIndex::stems_beginning(std::string_view stem_prefix) const
{
    auto const first = std::lower_bound(m_stems.begin(), m_stems.end(), stem_prefix,
        [](const Stem& stem, std::string_view prefix) { return stem.term < prefix; });
    auto last = first;
    while (last != m_stems.end() && last->term.starts_with(stem_prefix))
        ++last;
    return { first, last };
}

// The stems a beginning may stand for: the stem of the beginning itself (the
// reader may have typed a whole word, or a word and part of its ending), and
// the stems that begin with it, the most used of them.
void XapianSearchIndex::expand_beginning(std::string_view beginning, std::vector<std::string>& stem_terms)
{
    stem_terms.clear();
    std::string const own = stem_term(beginning);
    std::span<const Stem> const own_stem = stems_beginning(own);
    if (!own_stem.empty() && own_stem.front().term == own)
        stem_terms.push_back(own);
    std::span<const Stem> const begun = stems_beginning(std::string(StemPrefix) + std::string(beginning));
    m_candidates.clear();
    for (const Stem& stem : begun)
        m_candidates.push_back(&stem);
    std::size_t const most = std::min(m_candidates.size(), MostStemsForABeginning);
    std::partial_sort(m_candidates.begin(), m_candidates.begin() + static_cast<std::ptrdiff_t>(most),
        m_candidates.end(), [](const Stem* a, const Stem* b) { return a->pages > b->pages; });
    Xapian::doccount const page_budget = PagesForABeginning * m_database.get_doccount();
    Xapian::doccount pages = 0;
    std::size_t taken = 0;
    while (taken < most && (taken == 0 || pages + m_candidates[taken]->pages <= page_budget))
        pages += m_candidates[taken++]->pages;
    m_candidates.resize(taken);
    for (const Stem* stem : m_candidates) {
        if (stem->term != own)
            stem_terms.push_back(stem->term);
    }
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
            // No stem: a query that finds nothing.
            required.emplace_back(Xapian::Query::OP_SYNONYM, part.stem_terms.begin(), part.stem_terms.end());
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
    Xapian::MSet const matches = enquire.get_mset(
        0, static_cast<Xapian::doccount>(max_hits + first.size()), PagesCountedExactly);
    results.total_pages = static_cast<int>(matches.get_matches_estimated());
    results.total_estimated = matches.get_matches_lower_bound() != matches.get_matches_upper_bound();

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
}

void XapianSearchIndex::add_hit(
    Xapian::docid document, const std::vector<Part>& parts, const int* line, SearchResults& results)
{
    m_record_data = m_database.get_document(document, Xapian::DOC_ASSUME_VALID).get_value(RecordSlot);
    if (!decode_page_record(m_record_data, m_record))
        return;
    find_stems(parts);
    SearchHit& hit = results.hits.emplace_back();
    hit.chapter = m_record.chapter;
    hit.topic = m_record.topic;
    hit.line = line ? *line : best_line(parts);
    if (hit.line >= 0 && hit.line < static_cast<int>(m_record.lines.size())) {
        auto const shown = static_cast<std::size_t>(hit.line);
        hit.snippet.assign(m_record.lines[shown]);
        mark_words(shown, hit.snippet, hit.marks);
    }
}

// Which of the page's stems each part of the query stands for.
void XapianSearchIndex::find_stems(const std::vector<Part>& parts)
{
    const PageRecord& page = m_record;
    std::size_t const stems = page.stems.size() + 1; // by number; 0 is no stem
    m_stem_parts.assign(stems, 0);
    m_stem_marked.assign(stems, false);
    m_phrases.resize(parts.size());
    auto const number_of = [&](std::string_view term) -> std::uint32_t {
        std::string_view const stem = term.substr(StemPrefix.size());
        auto const place = std::lower_bound(page.stems.begin(), page.stems.end(), stem);
        return place != page.stems.end() && *place == stem
            ? static_cast<std::uint32_t>(place - page.stems.begin()) + 1
            : PageRecord::NoStem;
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Part& part = parts[k];
        std::vector<std::uint32_t>& phrase = m_phrases[k];
        phrase.clear();
        // The line score counts at most this many parts; more are marked all the same.
        std::uint32_t const bit = k < 32 ? 1u << k : 0;
        auto const take = [&](std::uint32_t number) {
            if (number == PageRecord::NoStem)
                return;
            m_stem_marked[number] = true;
            if (part.kind != QueryPart::Kind::Phrase)
                m_stem_parts[number] |= bit;
        };
        for (const std::string& term : part.stem_terms) {
            std::uint32_t const number = number_of(term);
            take(number);
            if (part.kind == QueryPart::Kind::Phrase)
                phrase.push_back(number);
        }
        if (part.kind == QueryPart::Kind::Beginning) {
            // Every stem of the page that begins as the word does, also
            // those too rare to be among the query's.
            auto place = std::lower_bound(page.stems.begin(), page.stems.end(), std::string_view(part.beginning));
            for (; place != page.stems.end() && place->starts_with(part.beginning); ++place)
                take(static_cast<std::uint32_t>(place - page.stems.begin()) + 1);
        }
    }
}

// The line that holds the most of the query's parts (a phrase counts where it
// begins); of several, the one whose parts are on the fewest pages; of
// several still, the first.
int XapianSearchIndex::best_line(const std::vector<Part>& parts)
{
    const PageRecord& page = m_record;
    std::size_t const lines = page.lines.size();
    if (lines == 0)
        return 0;
    m_line_score.assign(lines, {});
    for (std::size_t line = 0; line < lines; ++line) {
        std::uint32_t held = 0;
        for (std::uint32_t word : page.line_words(line))
            held |= m_stem_parts[word];
        LineScore& score = m_line_score[line];
        score.parts = std::popcount(held);
        for (std::size_t k = 0; held; ++k, held >>= 1) {
            if (held & 1)
                score.weight += parts[k].weight;
        }
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::vector<std::uint32_t>& phrase = m_phrases[k];
        if (parts[k].kind != QueryPart::Kind::Phrase || phrase.empty()
            || std::find(phrase.begin(), phrase.end(), PageRecord::NoStem) != phrase.end()
            || phrase.size() > page.words.size())
            continue;
        int last_line = -1;
        for (std::size_t start = 0; start + phrase.size() <= page.words.size(); ++start) {
            if (!std::equal(phrase.begin(), phrase.end(), page.words.begin() + static_cast<std::ptrdiff_t>(start)))
                continue;
            int const line = page.line_of(static_cast<std::uint32_t>(start));
            if (line != last_line) {
                LineScore& score = m_line_score[static_cast<std::size_t>(line)];
                score.parts += 1;
                score.weight += parts[k].weight;
            }
            last_line = line;
        }
    }
    return static_cast<int>(std::max_element(m_line_score.begin(), m_line_score.end()) - m_line_score.begin());
}

// The words of line `line` whose stems the query stands for: the page's
// record numbers them in the order in which page_words.h reads the line.
void XapianSearchIndex::mark_words(std::size_t line, std::string_view snippet, std::vector<SnippetMark>& marks)
{
    marks.clear();
    std::span<const std::uint32_t> const words = m_record.line_words(line);
    std::size_t k = 0;
    for_each_word(snippet, [&](WordSpan span, std::string_view) {
        if (k < words.size() && m_stem_marked[words[k]])
            marks.push_back({ span.begin, span.end });
        ++k;
    });
}

// The words of any text that the query stands for: those that begin as a
// word being typed does, and those whose stems the query's parts stand for.
void XapianSearchIndex::mark_text(
    std::string_view text, const std::vector<Part>& parts, std::vector<SnippetMark>& marks)
{
    marks.clear();
    for_each_word(text, [&](WordSpan span, std::string_view word) {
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

}
