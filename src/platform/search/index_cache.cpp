#include "platform/search/index_cache.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::search {

namespace fs = std::filesystem;

namespace {

// A build folder this old was left by a program that ended while building.
constexpr auto AbandonedAfter = std::chrono::hours(1);
constexpr std::string_view BuildMark = ".build-";

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A new folder named `stem` and six random characters (mkdtemp), or nothing.
std::optional<std::string> make_unique_folder(const std::string& stem)
{
    std::vector<char> name(stem.begin(), stem.end());
    for (char c : std::string_view("XXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return std::nullopt;
    return std::string(name.data());
}

void sync_file(const std::string& path)
{
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

}

std::uint64_t stable_hash(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

IndexCache::IndexCache(std::string cache_folder, std::string_view text_folder, std::string_view manifest)
    : m_cache_folder(std::move(cache_folder))
{
    if (!m_cache_folder.empty() && m_cache_folder.back() != '/')
        m_cache_folder += '/';
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::path(text_folder), error);
    if (error)
        canonical = fs::path(text_folder).lexically_normal();
    m_prefix = "search-" + hex(stable_hash(canonical.string())) + "-";
    m_index_folder = m_cache_folder + m_prefix + hex(stable_hash(manifest));
}

std::optional<std::string> IndexCache::make_build_folder() const
{
    std::error_code error;
    fs::create_directories(m_cache_folder, error);
    if (error)
        return std::nullopt;
    return make_unique_folder(m_index_folder + std::string(BuildMark));
}

bool IndexCache::publish(const std::string& build_folder) const
{
    // What was written reaches the disk before the index takes its name.
    std::error_code error;
    for (fs::directory_iterator it(build_folder, error), end; !error && it != end; it.increment(error))
        sync_file(it->path().string());
    fs::rename(build_folder, m_index_folder, error);
    if (!error)
        sync_file(m_cache_folder);
    if (!error)
        return true;
    fs::remove_all(build_folder, error);
    return false;
}

void IndexCache::discard() const
{
    std::error_code error;
    fs::remove_all(m_index_folder, error);
}

void IndexCache::remove_stale() const
{
    std::error_code error;
    std::string const own_name = fs::path(m_index_folder).filename().string();
    auto const now = fs::file_time_type::clock::now();
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(m_cache_folder, error), end; !error && it != end; it.increment(error)) {
        std::string const name = it->path().filename().string();
        if (!name.starts_with(m_prefix) || name == own_name)
            continue;
        if (name.find(BuildMark) != std::string::npos) {
            std::error_code time_error;
            auto const changed = fs::last_write_time(it->path(), time_error);
            if (time_error || now - changed < AbandonedAfter)
                continue;
        }
        stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove_all(path, error);
}

std::optional<std::string> make_private_build_folder()
{
    std::error_code error;
    fs::path const temporary = fs::temp_directory_path(error);
    if (error)
        return std::nullopt;
    return make_unique_folder((temporary / "velmora-search-").string());
}

}
