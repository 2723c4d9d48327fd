#pragma once

#include "platform/services/text_search.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::search {

// A page file of the source as it is on disk now.
struct PageFile {
    SearchPage page;
    std::optional<std::string> path; // nothing when the text folder lacks it
    std::uintmax_t size { 0 };
    std::int64_t changed { 0 }; // time of the last change, in the file system's own ticks
};

// The page files of `source`, found as the reader finds them (letter case ignored).
std::vector<PageFile> find_page_files(const SearchSource& source);

// Everything an index depends on, as text: the index's own format, the search
// library's version, the text folder, and each page file with its size and
// time of change. An index is good for as long as its manifest stays the same.
std::string page_manifest(std::string_view text_folder, const std::vector<PageFile>& files);

}
