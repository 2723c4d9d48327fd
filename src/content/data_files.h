#pragma once

// The data folders and the files in them that the program reads by name (the
// image slots' files are in image_slots.h, the page files in page_files.h):
// the program looks for them, and the content generator writes them.

#include <string>
#include <string_view>

namespace content {

inline constexpr std::string_view TextFolder = "text";
inline constexpr std::string_view SoundFolder = "sound";
inline constexpr std::string_view GraphFolder = "graph";
inline constexpr std::string_view VideoFolder = "video";

// In the text folder: the keyword index, and the description of each atlas region.
inline constexpr std::string_view IndexFile = "Search.hl";
inline std::string atlas_file_name(int region)
{
    return "atlas" + std::to_string(region) + ".inf";
}

// In the graph folder: the picture shown while the rest loads.
inline constexpr std::string_view SplashFile = "load.bmp";

// In the sound folder: the click of every left press.
inline constexpr std::string_view ClickFile = "click.wav";

// In the video folder: the clip played once at start.
inline constexpr std::string_view IntroClipFile = "1.rmf";

}
