// The entry of the search's loadable module.

#include "platform/os/modules.h"
#include "platform/search/xapian_search_index.h"

#include <exception>
#include <type_traits>

#include <xapian.h>

extern "C" __attribute__((visibility("default"))) platform::SearchIndex* velmora_make_search_index(
    const platform::SearchIndexRequest& request, std::string& error)
{
    static_assert(std::is_same_v<decltype(&velmora_make_search_index), platform::MakeSearchIndex>);
    try {
        auto index = platform::search::XapianSearchIndex::create(request);
        if (!index)
            error = "stopped before the index was made";
        return index.release();
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    } catch (const Xapian::Error& failure) {
        error = failure.get_description();
        return nullptr;
    }
}
