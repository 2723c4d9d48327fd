/*
 * Finds the program's data files and folders on disk and opens them for reading. Names from the
 * data (CP1251, either slash) are split into checked relative parts and resolved one part at a
 * time, first by exact match and otherwise by case-folded match; the data folder search and the
 * video search build on that lookup. open_regular_file refuses anything but a regular file, and
 * read_regular_file reads such a file whole within a size limit.
 */
#include "platform/os/file_system.h"

#include "platform/encoding/cp1251.h"
#include "platform/handle.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Lower-cases Latin A–Z, Cyrillic А–Я (U+0410–U+042F) and Ё, so U+0416 becomes U+0436; every other
// character is left as it is.
char32_t fold(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0x0410 && cp <= 0x042F)
        return cp + 32;
    if (cp == 0x0401)
        return 0x0451;
    return cp;
}

// Compares two UTF-8 names with letter case folded. A name with a character
// that CP1251 cannot hold matches nothing but itself (found by the exact test).
bool same_name_folded(std::string_view a, std::string_view b)
{
    auto const a_exact = utf8_to_cp1251_exact(a);
    auto const b_exact = utf8_to_cp1251_exact(b);
    if (!a_exact || !b_exact)
        return false;
    const std::string& a8 = *a_exact;
    const std::string& b8 = *b_exact;
    // In CP1251 each byte is one character, so a length mismatch settles it; two empty names never
    // match.
    if (a8.size() != b8.size() || a8.empty())
        return false;
    for (std::size_t i = 0; i < a8.size(); ++i) {
        if (fold(cp1251_to_unicode(static_cast<std::uint8_t>(a8[i])))
            != fold(cp1251_to_unicode(static_cast<std::uint8_t>(b8[i]))))
            return false;
    }
    return true;
}

// "graph\Fon.bmp" gives {"graph", "Fon.bmp"} in UTF-8, and "a/./b//" gives {"a", "b"}. A leading
// slash, a ".." part, a NUL byte, nothing but separators or a drive letter yields nothing.
std::optional<std::vector<std::string>> split_relative_name(std::string_view cp1251_name)
{
    if (cp1251_name.empty() || cp1251_name.front() == '/' || cp1251_name.front() == '\\')
        return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&]() -> bool {
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(cp1251_to_utf8(part));
        part.clear();
        return true;
    };
    for (char c : cp1251_name) {
        if (c == '/' || c == '\\') {
            if (!flush())
                return std::nullopt;
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush() || parts.empty())
        return std::nullopt;
    // A drive letter ("C:") makes the name absolute on the system the data came from.
    if (parts.front().size() >= 2 && parts.front()[1] == ':')
        return std::nullopt;
    return parts;
}

std::optional<std::string> find_entry(
    std::string_view folder, std::string_view cp1251_name, bool want_directory)
{
    auto parts = split_relative_name(cp1251_name);
    if (!parts)
        return std::nullopt;
    fs::path path(folder);
    std::error_code error;
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const std::string& part = (*parts)[i];
        fs::path exact = path / part;
        // The exact name is tried first; only when it is absent is the folder listed, and the
        // first entry that matches with case folded is taken. A listing error ends the scan, and
        // the name is then not found.
        if (fs::exists(exact, error)) {
            path = exact;
            continue;
        }
        std::optional<fs::path> match;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            if (same_name_folded(it->path().filename().string(), part)) {
                match = it->path();
                break;
            }
        }
        if (!match)
            return std::nullopt;
        path = *match;
    }
    // A failed is_directory counts as not a directory, so a folder lookup then fails.
    bool const is_directory = fs::is_directory(path, error);
    if (is_directory != want_directory)
        return std::nullopt;
    std::string result = path.string();
    // Folder results end in a slash so callers can append a name directly, as find_video_folder
    // does.
    if (want_directory && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

// An absolute, lexically normal folder path ending in a slash.
std::string folder_path(std::string_view path, std::string_view base)
{
    // "data" with base "/home/u/" gives "/home/u/data/", and "/opt/x/../y" gives "/opt/y/".
    fs::path folder(path);
    if (folder.is_relative())
        folder = fs::path(base) / folder;
    std::string result = folder.lexically_normal().string();
    if (result.empty() || result.back() != '/')
        result += '/';
    return result;
}

}

std::string current_directory()
{
    std::error_code error;
    std::string dir = fs::current_path(error).string();
    // When the system cannot tell, the path is empty and the result is "/".
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::optional<std::string> find_data_file(std::string_view folder, std::string_view cp1251_name)
{
    return find_entry(folder, cp1251_name, false);
}

std::optional<std::string> find_data_folder(std::string_view folder, std::string_view cp1251_name)
{
    return find_entry(folder, cp1251_name, true);
}

bool holds_data_folders(std::string_view folder)
{
    // All three must exist as folders, each looked up with case folded.
    return find_data_folder(folder, "graph") && find_data_folder(folder, "text")
        && find_data_folder(folder, "sound");
}

DataFolder choose_data_folder(const DataSearch& search)
{
    // Named folders are not checked for content, but the installed one is. The current-folder and
    // fallback cases give the same path and differ only in source.
    std::string const& base = search.current_folder;
    if (search.option)
        return { folder_path(*search.option, base), DataSource::Option };
    if (search.environment)
        return { folder_path(*search.environment, base), DataSource::Environment };
    if (search.installed && holds_data_folders(*search.installed))
        return { folder_path(*search.installed, base), DataSource::Installed };
    if (holds_data_folders(base))
        return { folder_path(base, base), DataSource::CurrentFolder };
    return { folder_path(base, base), DataSource::Fallback };
}

std::string installed_data_folder(std::string_view executable, std::string_view relative)
{
    // The executable "/opt/app/bin/run" with relative "../share/data" gives
    // "/opt/app/share/data/".
    fs::path const binary_folder = fs::path(executable).parent_path();
    return folder_path(relative, binary_folder.string());
}

std::string executable_path()
{
    std::error_code error;
    // On Linux /proc/self/exe is a link to the running binary; a failure to read it gives an empty
    // path.
    fs::path const path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::optional<std::string> environment_value(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

bool file_exists(const std::string& path)
{
    std::error_code error;
    // Any error answers false.
    return fs::is_regular_file(path, error);
}

bool folder_exists(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

ReadableFile::~ReadableFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// The source is left with -1, so only one object ever closes the descriptor.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_fault(other.m_fault)
    , m_size(other.m_size)
{
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    // Self-move is skipped; otherwise the descriptor would be closed and then kept.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_fault = other.m_fault;
        m_size = other.m_size;
    }
    return *this;
}

std::optional<std::size_t> ReadableFile::read(void* buffer, std::size_t count)
{
    if (m_descriptor < 0)
        return std::nullopt;
    for (;;) {
        ssize_t const got = ::read(m_descriptor, buffer, count);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A read interrupted by a signal is retried; any other failure, or a closed file, gives
        // nothing.
        if (errno != EINTR)
            return std::nullopt;
    }
}

ReadableFile open_regular_file(const std::string& path)
{
    ReadableFile file;
    auto refuse = [&](FileFault fault) {
        file.m_fault = fault;
        return std::move(file);
    };
    // Maps errno from stat or open: a path that is not there or not reachable gives Missing, a
    // permission error gives NoAccess, and anything else gives ReadFailed.
    auto open_fault = [](int error) {
        switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return FileFault::Missing;
        case EACCES:
        case EPERM:
            return FileFault::NoAccess;
        default:
            return FileFault::ReadFailed;
        }
    };
    // Looked at before it is opened, so that no device is ever opened...
    struct stat info { };
    // An empty path is refused as Missing before any system call.
    if (path.empty())
        return refuse(FileFault::Missing);
    if (::stat(path.c_str(), &info) != 0)
        return refuse(open_fault(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(FileFault::NotRegular);
    // ...and again once open, without blocking, in case it was replaced meanwhile.
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // The open uses O_NONBLOCK so that it does not wait if a FIFO now stands at the path;
    // O_CLOEXEC keeps the descriptor from child programs, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    if (descriptor < 0)
        return refuse(open_fault(errno));
    file.m_descriptor = descriptor;
    if (::fstat(descriptor, &info) != 0) {
        // Assigning a fresh object closes the descriptor; refuse then sets the fault.
        file = ReadableFile();
        return refuse(FileFault::ReadFailed);
    }
    if (!S_ISREG(info.st_mode)) {
        file = ReadableFile();
        return refuse(FileFault::NotRegular);
    }
    // Once the file is known to be regular, O_NONBLOCK is cleared so that reads block normally.
    int const flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    file.m_fault = FileFault::None;
    file.m_size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

FileBytes read_regular_file(const std::string& path, std::size_t max_bytes)
{
    FileBytes result;
    ReadableFile file = open_regular_file(path);
    if (!file) {
        result.fault = file.fault();
        return result;
    }
    // The limit is checked against the size at opening: a file of max_bytes + 1 bytes is TooLarge
    // before anything is read.
    if (file.size() > max_bytes) {
        result.fault = FileFault::TooLarge;
        return result;
    }
    // As many bytes as the file held when it was opened, fewer if it shrank since.
    result.bytes.resize(static_cast<std::size_t>(file.size()));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        std::optional<std::size_t> const got
            = file.read(result.bytes.data() + done, result.bytes.size() - done);
        // A read failure drops the bytes already read; bytes added after opening are never read.
        if (!got) {
            result.bytes.clear();
            result.fault = FileFault::ReadFailed;
            return result;
        }
        if (*got == 0)
            break;
        done += *got;
    }
    result.bytes.resize(done);
    return result;
}

std::vector<MountPoint> read_mount_table()
{
    std::vector<MountPoint> mounts;
    // The Handle closes the table with endmntent on every way out of the function.
    Handle<FILE, endmntent> const table(setmntent("/proc/self/mounts", "r"));
    if (!table)
        return mounts;
    while (mntent* entry = getmntent(table.get())) {
        MountPoint mount;
        mount.path = entry->mnt_dir;
        struct statvfs info { };
        // Full means the file system has blocks and none of them is free; a failed statvfs or a
        // file system with no blocks stays not full.
        if (statvfs(entry->mnt_dir, &info) == 0)
            mount.full = info.f_blocks > 0 && info.f_bfree == 0;
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::string find_video_folder(const std::vector<MountPoint>& mounts, const std::string& app_dir)
{
    // Only full media are searched, and there video/ must hold 1.rmf, while the app_dir fallback
    // needs only the folder. A mount at "/media/cdrom" becomes "/media/cdrom/", where
    // "VIDEO/1.RMF" is also found because case is folded.
    for (const MountPoint& mount : mounts) {
        if (!mount.full)
            continue;
        std::string root = mount.path;
        if (root.empty() || root.back() != '/')
            root += '/';
        if (auto video = find_data_folder(root, "video")) {
            if (find_data_file(*video, "1.rmf"))
                return *video;
        }
    }
    if (auto video = find_data_folder(app_dir, "video"))
        return *video;
    return std::string(no_video_folder);
}

}
