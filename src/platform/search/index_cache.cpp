#include "platform/search/index_cache.h"

#include "platform/os/file_system.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::search {

namespace fs = std::filesystem;

namespace {

// A build folder this old was left by a program that ended while building,
// where the file system cannot tell whether its builder still holds it.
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

// The file listing an index's files with their checksums (seal_index).
constexpr std::string_view SealName = "velmora-seal";
constexpr std::size_t MostSealBytes = 64 * 1024;

struct FileSum {
    std::uint64_t size { 0 };
    std::uint64_t checksum { 0 };
};

// The size and a checksum of the regular file at `path`, or nothing when it
// is no regular file or will not read. Not a secure digest: it tells damage,
// and costs about what reading the file does.
std::optional<FileSum> file_sum(const std::string& path)
{
    ReadableFile file = open_regular_file(path);
    if (!file)
        return std::nullopt;
    FileSum sum;
    sum.checksum = 0x243f6a8885a308d3ull;
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (bool ended = false; !ended;) {
        // The buffer is filled whole but at the end, so that its words do not
        // depend on how the system hands out the bytes.
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            std::optional<std::size_t> const got = file.read(buffer.data() + filled, buffer.size() - filled);
            if (!got)
                return std::nullopt;
            if (*got == 0) {
                ended = true;
                break;
            }
            filled += *got;
        }
        sum.size += filled;
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.begin() + static_cast<std::ptrdiff_t>((filled + 7) / 8 * 8), 0);
        for (std::size_t at = 0; at < filled; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, buffer.data() + at, sizeof word);
            // Each step is one to one in the sum and in the word: any one word
            // changed changes the end.
            sum.checksum = (sum.checksum ^ word) * 0x9e3779b97f4a7c15ull;
            sum.checksum ^= sum.checksum >> 29;
        }
    }
    return sum;
}

void sync_file(const std::string& path)
{
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

// The folder's own descriptor, for locking it; -1 when it will not open.
int open_folder(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// Whether no program holds build folder `path` (see make_build_folder):
// Yes, No, or Unknown where the file system does not tell.
enum class Unheld {
    Yes,
    No,
    Unknown,
};

Unheld unheld(const std::string& path)
{
    int const descriptor = open_folder(path);
    if (descriptor < 0)
        return Unheld::Unknown;
    Unheld answer = Unheld::Yes;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        answer = errno == EWOULDBLOCK ? Unheld::No : Unheld::Unknown;
    ::close(descriptor);
    return answer;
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

IndexCache::~IndexCache()
{
    unlock_build_folder();
}

std::optional<std::string> IndexCache::make_build_folder() const
{
    std::error_code error;
    fs::create_directories(m_cache_folder, error);
    if (error)
        return std::nullopt;
    std::optional<std::string> folder = make_unique_folder(m_index_folder + std::string(BuildMark));
    if (folder) {
        // Held for as long as this program builds there: the lock goes with
        // the program, however it ends.
        unlock_build_folder();
        m_build_lock = open_folder(*folder);
        if (m_build_lock >= 0)
            (void)::flock(m_build_lock, LOCK_EX | LOCK_NB);
    }
    return folder;
}

void IndexCache::unlock_build_folder() const
{
    if (m_build_lock >= 0)
        ::close(m_build_lock);
    m_build_lock = -1;
}

bool IndexCache::publish(const std::string& build_folder) const
{
    // What was written reaches the disk before the index takes its name.
    std::error_code error;
    for (fs::directory_iterator it(build_folder, error), end; !error && it != end; it.increment(error))
        sync_file(it->path().string());
    fs::rename(build_folder, m_index_folder, error);
    unlock_build_folder();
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
            Unheld const builder_gone = unheld(it->path().string());
            if (builder_gone == Unheld::No)
                continue;
            if (builder_gone == Unheld::Unknown) {
                std::error_code time_error;
                auto const changed = fs::last_write_time(it->path(), time_error);
                if (time_error || now - changed < AbandonedAfter)
                    continue;
            }
        }
        stale.push_back(it->path());
    }
    for (const fs::path& path : stale)
        fs::remove_all(path, error);
}

bool seal_index(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error)
        return false;
    std::sort(names.begin(), names.end());
    std::string seal;
    for (const std::string& name : names) {
        std::optional<FileSum> const sum = file_sum((fs::path(folder) / name).string());
        if (!sum)
            return false;
        seal += name + " " + std::to_string(sum->size) + " " + hex(sum->checksum) + "\n";
    }
    std::ofstream out(fs::path(folder) / SealName, std::ios::binary | std::ios::trunc);
    out << seal;
    out.close();
    return !out.fail();
}

bool index_is_whole(const std::string& folder)
{
    FileBytes const seal = read_regular_file((fs::path(folder) / SealName).string(), MostSealBytes);
    if (seal.fault != FileFault::None)
        return false;
    std::string const text(seal.bytes.begin(), seal.bytes.end());
    std::size_t listed = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const end = text.find('\n', at);
        if (end == std::string::npos)
            return false;
        std::string const line = text.substr(at, end - at);
        at = end + 1;
        std::size_t const first = line.find(' ');
        std::size_t const second = line.find(' ', first + 1);
        if (first == 0 || first == std::string::npos || second == std::string::npos
            || line.find('/') != std::string::npos)
            return false;
        std::optional<FileSum> const sum = file_sum((fs::path(folder) / line.substr(0, first)).string());
        if (!sum
            || line.substr(first + 1) != std::to_string(sum->size) + " " + hex(sum->checksum))
            return false;
        ++listed;
    }
    // Nothing more than was sealed, the seal aside.
    std::size_t present = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++present;
    return !error && present == listed + 1;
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
