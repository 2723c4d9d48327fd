#include "platform/services/deferred_text_search.h"

#include "platform/log.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

// What the owner and the worker share, kept alive by both: a worker left
// behind at quit (stop()) may outlive the owner.
struct DeferredTextSearch::Shared {
    Factory factory;
    std::string cache_folder;
    std::atomic<bool> cancel { false }; // quitting: every job stops; the requests' flag
    std::atomic<bool> respell_stop { false }; // the respelling under way is no longer wanted
    std::atomic<SearchState> state { SearchState::Idle }; // changed under `mutex`
    std::atomic<bool> respelled { false }; // a respelling waits in `respelled_*`

    std::mutex mutex;
    std::condition_variable wake; // the worker waits for a job; the owner, at stop(), for the worker's end
    // Jobs, from the owner.
    std::optional<SearchIndexRequest> make;
    std::shared_ptr<SearchIndex> respell_index; // the index to respell `respell_query` with, when set
    std::string respell_query;
    // Answers, from the worker.
    std::shared_ptr<SearchIndex> made; // handed over with state Ready
    std::string respelled_query;
    std::string respelled_as;
    std::string build_folder; // where the worker is building an index now, if anywhere
    bool ended { false };
};

DeferredTextSearch::DeferredTextSearch(Factory factory, std::string cache_folder)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->factory = std::move(factory);
    m_shared->cache_folder = std::move(cache_folder);
}

DeferredTextSearch::~DeferredTextSearch()
{
    (void)stop(QuitWait);
}

SearchIndexRequest DeferredTextSearch::request(bool rebuild) const
{
    SearchIndexRequest request;
    request.source = m_source;
    request.cache_folder = m_shared->cache_folder;
    request.cancel = &m_shared->cancel;
    request.rebuild = rebuild;
    // The worker holds the shared part for as long as it may call this.
    request.building_in = [shared = m_shared.get()](const std::string& folder) {
        std::scoped_lock lock(shared->mutex);
        shared->build_folder = folder;
    };
    return request;
}

void DeferredTextSearch::start(SearchSource source)
{
    if (m_shared->state.load(std::memory_order_acquire) != SearchState::Idle)
        return;
    m_source = std::move(source);
    {
        std::scoped_lock lock(m_shared->mutex);
        m_shared->make = request(false);
        m_shared->state.store(SearchState::Preparing, std::memory_order_release);
    }
    m_worker = std::thread(work, m_shared);
}

void DeferredTextSearch::work(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->cancel.load() || shared->make || shared->respell_index; });
        if (shared->cancel.load())
            break;
        if (shared->make) {
            SearchIndexRequest const request = std::move(*shared->make);
            shared->make.reset();
            lock.unlock();
            std::string error;
            std::shared_ptr<SearchIndex> index;
            try {
                index = shared->factory(request, error);
            } catch (const std::exception& failure) {
                error = failure.what();
            }
            lock.lock();
            if (shared->cancel.load())
                break;
            if (shared->make)
                continue; // asked again meanwhile
            if (!index) {
                log_warning("полнотекстовый поиск недоступен: " + error);
                shared->state.store(SearchState::Unavailable, std::memory_order_release);
            } else {
                shared->made = std::move(index);
                shared->state.store(SearchState::Ready, std::memory_order_release);
                log_debug(LogChannel::Startup, "search index ready");
            }
            continue;
        }
        std::shared_ptr<SearchIndex> const index = std::move(shared->respell_index);
        std::string const query = std::move(shared->respell_query);
        shared->respell_index.reset();
        shared->respell_stop.store(false);
        lock.unlock();
        std::string respelled = index->respell(query, &shared->respell_stop);
        lock.lock();
        if (!shared->respell_stop.load()) {
            shared->respelled_query = query;
            shared->respelled_as = std::move(respelled);
            shared->respelled.store(true, std::memory_order_release);
        }
    }
    shared->ended = true;
    shared->wake.notify_all();
}

bool DeferredTextSearch::stop(std::chrono::milliseconds wait)
{
    std::string left_in;
    bool ended = true;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->cancel.store(true);
        m_shared->respell_stop.store(true);
        m_shared->state.store(SearchState::Unavailable, std::memory_order_release);
        m_shared->made.reset();
        m_shared->wake.notify_all();
        if (m_worker.joinable())
            ended = m_shared->wake.wait_for(lock, wait, [&] { return m_shared->ended; });
        left_in = m_shared->build_folder;
    }
    m_index.reset();
    if (!m_worker.joinable())
        return true;
    if (ended) {
        m_worker.join();
        return true;
    }
    m_worker.detach();
    if (!left_in.empty()) {
        std::error_code error;
        std::filesystem::remove_all(left_in, error);
    }
    log_debug(LogChannel::Startup, "the search's worker is left at work");
    return false;
}

SearchState DeferredTextSearch::state() const
{
    return m_shared->state.load(std::memory_order_acquire);
}

SearchIndex* DeferredTextSearch::ready_index()
{
    if (state() != SearchState::Ready)
        return nullptr;
    if (!m_index) {
        std::scoped_lock lock(m_shared->mutex);
        m_index = std::move(m_shared->made);
    }
    return m_index.get();
}

void DeferredTextSearch::make_again(bool rebuild)
{
    m_index.reset();
    m_respell_asked.clear();
    m_suggestion_query.clear();
    std::scoped_lock lock(m_shared->mutex);
    if (m_shared->cancel.load())
        return;
    m_shared->made.reset();
    m_shared->respell_index.reset();
    m_shared->respell_stop.store(true);
    m_shared->make = request(rebuild);
    m_shared->state.store(SearchState::Preparing, std::memory_order_release);
    m_shared->wake.notify_all();
}

bool DeferredTextSearch::find(std::string_view query, std::size_t max_hits, SearchResults& results)
{
    SearchIndex* const index = ready_index();
    if (!index) {
        results.clear();
        return false;
    }
    index->find(query, max_hits, results);
    if (index->damaged()) {
        // Its files were damaged on disk: it answers nothing more, and is made anew.
        results.clear();
        if (++m_rebuilds <= MostRebuilds) {
            log_warning("указатель поиска повреждён и строится заново");
            make_again(true);
        } else {
            log_warning("полнотекстовый поиск недоступен: указатель поиска повреждается снова и снова");
            m_index.reset();
            m_shared->state.store(SearchState::Unavailable, std::memory_order_release);
        }
        return false;
    }
    if (results.total_pages == 0)
        offer_suggestion(query, results);
    return true;
}

// The suggestion for a query that found nothing, once the worker has
// respelled it and the respelling has been found to find pages; until then
// the worker is asked for it.
void DeferredTextSearch::offer_suggestion(std::string_view query, SearchResults& results)
{
    take_respelling();
    if (!m_suggestion_query.empty() && m_suggestion_query == query) {
        results.suggestion = m_suggestion;
        return;
    }
    if (query.find_first_not_of(' ') == std::string_view::npos || m_respell_asked == query)
        return;
    m_respell_asked = query;
    std::scoped_lock lock(m_shared->mutex);
    m_shared->respell_index = m_index;
    m_shared->respell_query = m_respell_asked;
    m_shared->respell_stop.store(true); // the one under way, if any, is for another query
    m_shared->wake.notify_all();
}

void DeferredTextSearch::take_respelling()
{
    if (!m_shared->respelled.load(std::memory_order_acquire))
        return;
    std::string query;
    std::string respelled;
    {
        std::scoped_lock lock(m_shared->mutex);
        m_shared->respelled.store(false, std::memory_order_relaxed);
        query = std::move(m_shared->respelled_query);
        respelled = std::move(m_shared->respelled_as);
    }
    if (query.empty() || query != m_respell_asked || !m_index)
        return;
    m_suggestion_query = query;
    m_suggestion = !respelled.empty() && finds_pages(*m_index, respelled) ? respelled : std::string();
}

bool DeferredTextSearch::suggestion_arrived()
{
    if (!m_shared->respelled.load(std::memory_order_acquire))
        return false;
    take_respelling();
    return !m_suggestion.empty() && m_suggestion_query == m_respell_asked;
}

void DeferredTextSearch::mark(std::string_view query, std::string_view text, std::vector<SnippetMark>& marks)
{
    marks.clear();
    if (SearchIndex* const index = ready_index())
        index->mark(query, text, marks);
}

bool DeferredTextSearch::hit_page_changed(const SearchHit& hit)
{
    SearchIndex* const index = ready_index();
    if (!index || !index->page_changed({ hit.chapter, hit.topic }))
        return false;
    log_debug(LogChannel::Search, "a page changed since it was indexed: the index is made again");
    make_again(false);
    return true;
}

}
