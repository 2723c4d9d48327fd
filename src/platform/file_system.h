#pragma once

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
