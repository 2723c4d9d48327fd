#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The marker that stands in the video folder's place when no video was found.
inline constexpr std::string_view no_video_folder = "novideo";

// The current directory, ending in a slash.
std::string current_directory();

// Finds a file named by the data (CP1251, "\" or "/" between folders) inside
// `folder` (a UTF-8 path ending in a slash), letter case ignored. A name that
// is empty, absolute or has a ".." component is never found.
std::optional<std::string> find_data_file(std::string_view folder, std::string_view cp1251_name);

// Like find_data_file, for a folder.
std::optional<std::string> find_data_folder(std::string_view folder, std::string_view cp1251_name);

bool file_exists(const std::string& path);
bool folder_exists(const std::string& path);

// Why a data file could not be read.
enum class FileFault {
    None,
    Missing, // there is no such file
    NoAccess, // the user may not read it
    NotRegular, // a folder, a device, a FIFO or a socket
    TooLarge, // larger than the reader takes
    ReadFailed, // the system could not read it
};

// A data file open for reading; closed when it goes.
class ReadableFile {
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;

    explicit operator bool() const { return m_descriptor >= 0; }
    // Why the file is not open.
    FileFault fault() const { return m_fault; }
    int descriptor() const { return m_descriptor; }
    // The size when it was opened.
    std::uint64_t size() const { return m_size; }
    // Up to `count` bytes from the current place: how many were read, 0 at
    // the end, nothing when the system fails.
    std::optional<std::size_t> read(void* buffer, std::size_t count);

private:
    friend ReadableFile open_regular_file(const std::string& path);
    int m_descriptor { -1 };
    FileFault m_fault { FileFault::Missing };
    std::uint64_t m_size { 0 };
};

// Opens a data file (UTF-8 path) for reading when it is a regular file or a
// link to one. Anything else is refused without waiting on it: opening a FIFO
// blocks until someone writes to it, and a device such as /dev/zero never ends.
// Every loader of the program's files opens them here.
ReadableFile open_regular_file(const std::string& path);

// The whole of a regular data file of at most `max_bytes` bytes, or why not.
struct FileBytes {
    std::vector<std::uint8_t> bytes;
    FileFault fault { FileFault::None };
};
FileBytes read_regular_file(const std::string& path, std::size_t max_bytes);

// Where the data folder was found.
enum class DataSource {
    Option, // named on the command line
    Environment, // named by VELMORA_DATA
    Installed, // the installed share folder beside the program's prefix
    CurrentFolder, // the current folder holds graph/, text/ and sound/ (a program not installed)
    Fallback, // none of them: the current folder, where loading will name what is missing
};

// What the data folder search looks at. Paths are UTF-8; relative ones are
// taken from `current_folder`.
struct DataSearch {
    std::optional<std::string> option; // the command line's folder, if given
    std::optional<std::string> environment; // VELMORA_DATA, if set and not empty
    std::string current_folder; // absolute, ending in a slash
    std::optional<std::string> installed; // the installed data folder, if known
};

struct DataFolder {
    std::string path; // absolute, ending in a slash
    DataSource source { DataSource::Fallback };
};

// The data folder, in this order: the command line's folder; VELMORA_DATA;
// the installed folder when it holds graph/, text/ and sound/; the current
// folder when it holds them (a program run from its build folder, which has
// no installed folder); else the current folder. An installed program thus
// never reads a stray data folder that happens to be where it was started. A
// folder that is named (by the command line or the environment) is taken as
// it is, so that a missing file is reported in the folder the user asked for.
DataFolder choose_data_folder(const DataSearch& search);

// Whether `folder` holds the graph, text and sound folders (letter case ignored).
bool holds_data_folders(std::string_view folder);

// The data folder an installed program reads: `relative` (as from the binary's
// folder to the installed data) taken from the folder of `executable`.
std::string installed_data_folder(std::string_view executable, std::string_view relative);

// The running program's own file, or empty when the system does not tell.
std::string executable_path();

// The value of an environment variable, or nothing when it is unset or empty.
std::optional<std::string> environment_value(const char* name);

// One mounted file system, in mount-table order.
struct MountPoint {
    std::string path;
    bool full { false }; // it has blocks and none of them is free (a pressed CD)
};

std::vector<MountPoint> read_mount_table();

// The video folder: "video/" on the first full medium that holds
// "video/1.rmf"; else the "video/" folder beside the other data folders in
// `app_dir` if it exists; else the "novideo" marker. Paths end in a slash.
std::string find_video_folder(const std::vector<MountPoint>& mounts, const std::string& app_dir);

}
