#pragma once

#include "platform/services/text_search.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// The search service of the program: start() hands the making of the index
// (loading the search library's module, then opening or building the index)
// to a worker thread, so that nothing of it delays the screen. Until the
// index is ready every query is answered "not ready"; when it cannot be made
// the search stays off, with one warning in the log. Used from one thread.
class DeferredTextSearch final : public TextSearch {
public:
    // Makes the index (on the worker thread), or returns null with `error` saying why.
    using Factory
        = std::function<std::unique_ptr<SearchIndex>(const SearchIndexRequest& request, std::string& error)>;

    // `cache_folder`: where the indexes are kept (search_cache_folder()).
    DeferredTextSearch(Factory factory, std::string cache_folder);
    // Stops the worker early if it is still at work.
    ~DeferredTextSearch() override;

    void start(SearchSource source) override;
    SearchState state() const override;
    bool find(std::string_view query, std::size_t max_hits, SearchResults& results) override;
    void mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks) override;

private:
    void make_index(SearchIndexRequest request);

    Factory m_factory;
    std::string m_cache_folder;
    std::atomic<bool> m_cancel { false }; // set by the owner's thread, read by the worker
    std::atomic<SearchState> m_state { SearchState::Idle }; // the worker publishes Ready or Unavailable
    std::unique_ptr<SearchIndex> m_index; // the worker's until it publishes Ready, then the owner's
    std::jthread m_worker; // last: joined before the members above go
};

}
