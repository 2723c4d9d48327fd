#include "platform/services/text_search.h"

#include "platform/os/file_system.h"

namespace platform {

std::string search_cache_folder()
{
    std::string base;
    if (auto cache_home = environment_value("XDG_CACHE_HOME"); cache_home && cache_home->front() == '/')
        base = *cache_home;
    else if (auto home = environment_value("HOME"))
        base = *home + "/.cache";
    else
        return {};
    if (base.back() != '/')
        base += '/';
    return base + "velmora/";
}

}

namespace platform {

bool finds_pages(SearchIndex& index, std::string_view respelled)
{
    SearchResults results;
    index.find(respelled, 1, results);
    return results.total_pages > 0;
}

std::string spelling_suggestion(SearchIndex& index, std::string_view query, const std::atomic<bool>* stop)
{
    std::string respelled = index.respell(query, stop);
    return !respelled.empty() && finds_pages(index, respelled) ? respelled : std::string();
}

}
