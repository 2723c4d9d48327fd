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
    std::int64_t changed { 0 }; // time of the last change to its text, in nanoseconds
    // What a copy that keeps the size and the time of change (cp -p, tar,
    // touch -r) cannot keep: the time the file's inode last changed, which
    // only the system sets, and the inode's number.
    std::int64_t status_changed { 0 };
    std::uint64_t inode { 0 };
};

// The page files of `source`, found as the reader finds them (letter case ignored).
std::vector<PageFile> find_page_files(const SearchSource& source);

// Page `page` of the text folder as it is on disk now.
PageFile find_page_file(std::string_view text_folder, const SearchPage& page);

// Whether page file `indexed`, as an index read it, is no longer the same on
// disk: edited, emptied, replaced, removed, or come into being.
bool page_file_changed(std::string_view text_folder, const PageFile& indexed);

// Everything an index depends on, as text: the index's own format, the search
// library's version, the text folder, and each page file with its size, times
// of change and inode. An index is good for as long as its manifest stays the same.
std::string page_manifest(std::string_view text_folder, const std::vector<PageFile>& files);

}
