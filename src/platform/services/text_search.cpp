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
