#include "platform/services/deferred_text_search.h"

#include "platform/log.h"

namespace platform {

DeferredTextSearch::DeferredTextSearch(Factory factory, std::string cache_folder)
    : m_factory(std::move(factory))
    , m_cache_folder(std::move(cache_folder))
{
}

DeferredTextSearch::~DeferredTextSearch()
{
    m_cancel.store(true, std::memory_order_relaxed);
}

void DeferredTextSearch::start(SearchSource source)
{
    if (m_state.load(std::memory_order_acquire) != SearchState::Idle)
        return;
    m_state.store(SearchState::Preparing, std::memory_order_release);
    SearchIndexRequest request { std::move(source), m_cache_folder, &m_cancel };
    m_worker
        = std::jthread([this, request = std::move(request)]() mutable { make_index(std::move(request)); });
}

void DeferredTextSearch::make_index(SearchIndexRequest request)
{
    std::string error;
    std::unique_ptr<SearchIndex> index = m_factory(request, error);
    if (!index) {
        if (!m_cancel.load(std::memory_order_relaxed))
            log_warning("полнотекстовый поиск недоступен: " + error);
        m_state.store(SearchState::Unavailable, std::memory_order_release);
        return;
    }
    m_index = std::move(index);
    m_state.store(SearchState::Ready, std::memory_order_release);
    log_debug(LogChannel::Startup, "search index ready");
}

SearchState DeferredTextSearch::state() const
{
    return m_state.load(std::memory_order_acquire);
}

bool DeferredTextSearch::find(std::string_view query, std::size_t max_hits, SearchResults& results)
{
    if (state() != SearchState::Ready) {
        results.clear();
        return false;
    }
    m_index->find(query, max_hits, results);
    return true;
}

void DeferredTextSearch::mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks)
{
    marks.clear();
    if (state() == SearchState::Ready)
        m_index->mark(query, text, marks);
}

}
