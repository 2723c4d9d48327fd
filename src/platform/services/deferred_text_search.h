#pragma once

#include "platform/services/text_search.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// The search service of the program: start() hands the making of the index
// (loading the search library's module, then opening or building the index)
// to a worker thread, so that nothing of it delays the screen. Until the
// index is ready every query is answered "not ready"; when it cannot be made
// the search stays off, with one warning in the log. The worker stays for
// the slow work that queries ask for afterwards: the spelling of a query that
// found nothing, and making the index again when it turns out damaged or a
// page has changed since it was read. Used from one thread.
class DeferredTextSearch final : public TextSearch {
public:
    // Makes the index (on the worker thread), or returns null with `error` saying why.
    using Factory
        = std::function<std::unique_ptr<SearchIndex>(const SearchIndexRequest& request, std::string& error)>;

    // How long quitting waits for the worker to stop by itself (it looks at
    // its flag between pages of a build) before leaving it behind.
    static constexpr std::chrono::milliseconds QuitWait { 250 };
    // How many times one run makes a damaged index again before giving up on it.
    static constexpr int MostRebuilds = 2;

    // `cache_folder`: where the indexes are kept (search_cache_folder()).
    DeferredTextSearch(Factory factory, std::string cache_folder);
    // stop(QuitWait).
    ~DeferredTextSearch() override;

    void start(SearchSource source) override;
    SearchState state() const override;
    bool find(std::string_view query, std::size_t max_hits, SearchResults& results) override;
    void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) override;
    bool suggestion_arrived() override;
    bool hit_page_changed(const SearchHit& hit) override;

    // Tells the worker to stop and waits for it `wait` at most. True when it
    // has ended. False when it is still at work (inside the search library,
    // or on a file that blocks) and has been left to end on its own: it keeps
    // what it shares with this object alive, and the folder it was building
    // an index in is removed now. While such a worker runs, the program must
    // not run its static destructors (it ends with std::_Exit). The search
    // answers nothing afterwards.
    [[nodiscard]] bool stop(std::chrono::milliseconds wait);

private:
    struct Shared;

    static void work(std::shared_ptr<Shared> shared);
    SearchIndexRequest request(bool rebuild) const;
    SearchIndex* ready_index();
    void make_again(bool rebuild);
    void offer_suggestion(std::string_view query, SearchResults& results);
    void take_respelling();

    std::shared_ptr<Shared> m_shared; // the owner's and the worker's
    SearchSource m_source; // for making the index again
    std::shared_ptr<SearchIndex> m_index; // the owner's copy once Ready
    int m_rebuilds { 0 };
    // The spelling of the last query that found nothing: the query asked of
    // the worker, and the query and the checked suggestion it answered.
    std::string m_respell_asked;
    std::string m_suggestion_query;
    std::string m_suggestion;
    std::thread m_worker;
};

}
