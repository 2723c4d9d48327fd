#include "platform/search/page_manifest.h"

#include "content/page_files.h"
#include "platform/os/file_system.h"

#include <filesystem>
#include <system_error>

#include <xapian.h>

namespace platform::search {

namespace {

// Changes whenever what the index holds, or how, changes.
constexpr int IndexFormat = 1;

}

std::vector<PageFile> find_page_files(const SearchSource& source)
{
    std::vector<PageFile> files;
    files.reserve(source.pages.size());
    for (const SearchPage& page : source.pages) {
        PageFile file;
        file.page = page;
        file.path = find_data_file(source.text_folder, content::page_file_name(page.chapter, page.topic));
        if (file.path) {
            std::error_code error;
            file.size = std::filesystem::file_size(*file.path, error);
            auto const changed = std::filesystem::last_write_time(*file.path, error);
            file.changed = error ? 0 : static_cast<std::int64_t>(changed.time_since_epoch().count());
        }
        files.push_back(std::move(file));
    }
    return files;
}

std::string page_manifest(std::string_view text_folder, const std::vector<PageFile>& files)
{
    std::string manifest = "velmora search index " + std::to_string(IndexFormat) + "\nxapian "
        + Xapian::version_string() + "\n" + std::string(text_folder) + "\n";
    for (const PageFile& file : files) {
        manifest += std::to_string(file.page.chapter) + " " + std::to_string(file.page.topic);
        if (file.path)
            manifest += " " + std::to_string(file.size) + " " + std::to_string(file.changed) + " " + *file.path
                + "\n";
        else
            manifest += " missing\n";
    }
    return manifest;
}

}
