#pragma once

#include "platform/services/media_player.h"
#include "platform/services/printer.h"
#include "platform/services/text_search.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace sdl {
class SdlAudioDevice;
}

// The program's loadable modules: the clip player (FFmpeg), the printer
// (cairo and CUPS) and the search index (Xapian). Each exports one C function
// that makes its object, or returns null with the reason in `error`.
inline constexpr const char* MediaModuleFile = "velmora-media.so";
inline constexpr const char* MediaModuleEntry = "velmora_make_media_player";
using MakeMediaPlayer = MediaPlayer* (*)(sdl::SdlAudioDevice& audio, std::string& error);

inline constexpr const char* PrintModuleFile = "velmora-print.so";
inline constexpr const char* PrintModuleEntry = "velmora_make_printer";
using MakePrinter = Printer* (*)(std::string& error);

inline constexpr const char* SearchModuleFile = "velmora-search.so";
inline constexpr const char* SearchModuleEntry = "velmora_make_search_index";
// Opens or builds the index; this takes a while and runs on a worker thread.
using MakeSearchIndex = SearchIndex* (*)(const SearchIndexRequest& request, std::string& error);

// Loads the module from the first of `folders` that holds it and makes its
// object; null with `error` saying why when that fails.
std::unique_ptr<MediaPlayer> load_media_player(
    const std::vector<std::string>& folders, sdl::SdlAudioDevice& audio, std::string& error);
std::unique_ptr<Printer> load_printer(const std::vector<std::string>& folders, std::string& error);
std::unique_ptr<SearchIndex> load_search_index(
    const std::vector<std::string>& folders, const SearchIndexRequest& request, std::string& error);

}
