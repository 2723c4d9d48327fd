#include "platform/search/page_manifest.h"

#include "content/page_files.h"
#include "platform/os/file_system.h"

#include <sys/stat.h>

#include <xapian.h>

namespace platform::search {

namespace {

// Changes whenever what the index holds, or how, changes.
constexpr int IndexFormat = 2;

std::int64_t nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}

PageFile find_page_file(std::string_view text_folder, const SearchPage& page)
{
    PageFile file;
    file.page = page;
    file.path = find_data_file(text_folder, content::page_file_name(page.chapter, page.topic));
    struct stat info { };
    if (file.path && ::stat(file.path->c_str(), &info) == 0) {
        file.size = static_cast<std::uintmax_t>(info.st_size);
        file.changed = nanoseconds(info.st_mtim);
        file.status_changed = nanoseconds(info.st_ctim);
        file.inode = static_cast<std::uint64_t>(info.st_ino);
    }
    return file;
}

std::vector<PageFile> find_page_files(const SearchSource& source)
{
    std::vector<PageFile> files;
    files.reserve(source.pages.size());
    for (const SearchPage& page : source.pages)
        files.push_back(find_page_file(source.text_folder, page));
    return files;
}

bool page_file_changed(std::string_view text_folder, const PageFile& indexed)
{
    PageFile const now = find_page_file(text_folder, indexed.page);
    return now.path != indexed.path || now.size != indexed.size || now.changed != indexed.changed
        || now.status_changed != indexed.status_changed || now.inode != indexed.inode;
}

std::string page_manifest(std::string_view text_folder, const std::vector<PageFile>& files)
{
    std::string manifest = "velmora search index " + std::to_string(IndexFormat) + "\nxapian "
        + Xapian::version_string() + "\n" + std::string(text_folder) + "\n";
    for (const PageFile& file : files) {
        manifest += std::to_string(file.page.chapter) + " " + std::to_string(file.page.topic);
        if (file.path)
            manifest += " " + std::to_string(file.size) + " " + std::to_string(file.changed) + " "
                + std::to_string(file.status_changed) + " " + std::to_string(file.inode) + " " + *file.path + "\n";
        else
            manifest += " missing\n";
    }
    return manifest;
}

}
