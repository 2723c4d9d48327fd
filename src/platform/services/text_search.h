#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Full-text search over the page files of a data folder: the program keeps
// its own index of the lines a reader can see, and answers what a reader
// types with the pages that hold every word of it in any of its forms.

// One page file the search reads: "s" chapter "b" topic ".txt".
struct SearchPage {
    int chapter { 0 };
    int topic { 0 };
};

// A keyword of the keyword index: a query that is this keyword (letter case,
// "ё" against "е" and the blanks aside) puts its page first.
struct SearchKeyword {
    std::string keyword; // CP1251
    int chapter { 0 };
    int topic { 0 };
    int line { 0 }; // the line the keyword index opens its page at
};

// What the search indexes.
struct SearchSource {
    std::string text_folder; // the data's text folder, UTF-8, ending in a slash
    std::vector<SearchPage> pages;
    std::vector<SearchKeyword> keywords;
};

// Bytes [begin, end) of a snippet: one word of the query found there.
struct SnippetMark {
    std::size_t begin { 0 };
    std::size_t end { 0 };
};

// One page found.
struct SearchHit {
    int chapter { 0 };
    int topic { 0 };
    int line { 0 }; // the 0-based line of the page file that holds the best of the page's hits
    std::string snippet; // that line as the page shows it (link markup replaced by captions), CP1251
    std::vector<SnippetMark> marks; // the query's words in `snippet`, in order
};

// The answer to one query.
struct SearchResults {
    std::vector<SearchHit> hits; // best first, at most as many as asked for
    int total_pages { 0 }; // how many pages hold the query
    // Many pages hold it, and total_pages is an estimate (a close one): the
    // pages are counted exactly only up to a hundred or so.
    bool total_estimated { false };
    // When no page holds the query but the pack's own words make a close one
    // that finds pages: that query (CP1251), else empty. SearchIndex::find
    // leaves it empty (see SearchIndex::respell); TextSearch::find fills it in
    // once its worker has found one.
    std::string suggestion;

    // Empties the answer, keeping the room it had.
    void clear()
    {
        hits.clear();
        total_pages = 0;
        total_estimated = false;
        suggestion.clear();
    }
};

// How a search index came to be.
enum class IndexOrigin {
    Opened, // from the cache, where an earlier run had built it for these very page files
    Built, // built now, and kept in the cache
    BuiltUncached, // built now for this run only: the cache folder cannot be written
};

// An index made and ready to answer, used by one thread at a time.
class SearchIndex {
public:
    virtual ~SearchIndex() = default;

    // Answers `query` (CP1251, as typed: words, "quoted phrases"; the last
    // word counts as the beginning of a word unless a blank follows it) with
    // the best `max_hits` pages. Never throws; a query it cannot run finds nothing.
    virtual void find(std::string_view query, std::size_t max_hits, SearchResults& results) = 0;
    // The words of `text` (CP1251, as a page shows it) that `query` finds, as
    // find() marks them in a snippet: for marking them on a page.
    virtual void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) = 0;
    virtual IndexOrigin origin() const = 0;

    // Whether a query or a mark met a read error of the index (its files were
    // damaged after it was made): what it answers can no longer be trusted,
    // and it is to be made anew (SearchIndexRequest::rebuild).
    virtual bool damaged() const { return false; }
    // The spelling of `query` (which found nothing) in the pack's own words:
    // each word that no page holds replaced by the closest word of the pack;
    // empty when some such word has none close, or none needs replacing.
    // Whether it finds pages is for find() to tell. This is the slow part of
    // a spelling suggestion, and unlike the calls above it may run on another
    // thread while they run; `stop`, once set, ends it early with nothing.
    virtual std::string respell(std::string_view query, const std::atomic<bool>* stop) const
    {
        (void)query;
        (void)stop;
        return {};
    }
    // Whether the file of `page` is no longer as the index read it: edited,
    // emptied or removed since.
    virtual bool page_changed(const SearchPage& page) const
    {
        (void)page;
        return false;
    }
};

// The spelling suggestion for `query`, which found nothing: `index`'s respelling
// of it, when that finds pages; else empty. Runs find() on the respelling.
std::string spelling_suggestion(SearchIndex& index, std::string_view query, const std::atomic<bool>* stop = nullptr);
// Whether a respelling `respelled` of a query finds pages in `index`.
bool finds_pages(SearchIndex& index, std::string_view respelled);

// Where the index of one data folder is made: the source, the cache folder
// that keeps the indexes (UTF-8, e.g. "~/.cache/velmora/"), and a flag that
// the thread making it watches: set, it stops early and makes nothing.
struct SearchIndexRequest {
    SearchSource source;
    std::string cache_folder; // empty: build for this run only
    const std::atomic<bool>* cancel { nullptr };
    // The index kept in the cache for these page files turned out damaged:
    // it is removed, and built anew.
    bool rebuild { false };
    // Told, on the thread making the index, the folder it builds an index in,
    // and an empty path once that folder is gone or has become the index: a
    // program that quits without waiting for the thread removes what it left.
    std::function<void(const std::string& folder)> building_in;
};

// The program's search service: the index is made on a worker thread after
// start-up; until it is ready every query is answered "not ready".
enum class SearchState {
    Idle, // not started
    Preparing, // the index is being opened or built
    Ready,
    Unavailable, // it could not be made (the log says why); the search stays off
};

class TextSearch {
public:
    virtual ~TextSearch() = default;

    // Starts making the index of `source`. Only the first call counts.
    virtual void start(SearchSource source) = 0;
    virtual SearchState state() const = 0;
    bool ready() const { return state() == SearchState::Ready; }
    // Runs `query` as SearchIndex::find does; false, with `results` emptied,
    // while the index is not ready.
    virtual bool find(std::string_view query, std::size_t max_hits, SearchResults& results) = 0;
    // Runs SearchIndex::mark; `marks` empty while the index is not ready.
    virtual void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) = 0;

    // True, once, when the query that find() last answered with no page
    // should be run again: the spelling suggestion it had none for yet (it is
    // looked for on the worker thread) is ready. Costs next to nothing: for
    // every frame.
    virtual bool suggestion_arrived() { return false; }
    // Whether the page of `hit` no longer holds what the index read from it
    // (its file was emptied, removed or edited since). When so the index is
    // made again, state() is Preparing meanwhile, and the reader is told
    // «страница изменилась, поиск обновляется».
    virtual bool hit_page_changed(const SearchHit& hit)
    {
        (void)hit;
        return false;
    }
};

// The folder that keeps the program's search indexes: "velmora/" in
// $XDG_CACHE_HOME when that is an absolute path, else in "$HOME/.cache";
// empty when neither is known. Ends in a slash.
std::string search_cache_folder();

}
