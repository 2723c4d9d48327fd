#pragma once

#include "platform/services/audio_mixer.h"
#include "platform/services/media_player.h"
#include "platform/services/printer.h"
#include "platform/services/text_search.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The program's loadable modules: the clip player (FFmpeg), the printer
// (cairo and CUPS) and the search index (Xapian). Each exports one C function
// that makes its object, or returns null with the reason in `error`, and
// beside it a std::uint64_t, the stamp of the build it came from
// (ModuleInterfaceStamp, platform/os/module_stamp.h). The entries pass C++
// objects across, so a module is called only when its stamp is the
// program's own; one from another build is refused as a missing one is.
inline constexpr const char* MediaModuleFile = "velmora-media.so";
inline constexpr const char* MediaModuleEntry = "velmora_make_media_player";
inline constexpr const char* MediaModuleStamp = "velmora_media_stamp";
using MakeMediaPlayer = MediaPlayer* (*)(AudioMixer& audio, std::string& error);

inline constexpr const char* PrintModuleFile = "velmora-print.so";
inline constexpr const char* PrintModuleEntry = "velmora_make_printer";
inline constexpr const char* PrintModuleStamp = "velmora_print_stamp";
using MakePrinter = Printer* (*)(std::string& error);

inline constexpr const char* SearchModuleFile = "velmora-search.so";
inline constexpr const char* SearchModuleEntry = "velmora_make_search_index";
inline constexpr const char* SearchModuleStamp = "velmora_search_stamp";
// Opens or builds the index; this takes a while and runs on a worker thread.
using MakeSearchIndex = SearchIndex* (*)(const SearchIndexRequest& request, std::string& error);

// The digest (module_digest, loadable_module.h) of each module file as the
// program's own build made it. The build takes them once the modules are
// linked, and the program carries them; a file with any other digest (a
// damaged one, another build's) is never loaded.
struct ModuleDigests {
    std::string media;
    std::string print;
    std::string search;
};

// Where a program looks for its modules, and what each must be.
struct ModuleSet {
    std::vector<std::string> folders; // in order
    ModuleDigests digests;
};

// Loads the module from the first of the folders that holds it with its
// digest and makes its object; null with `error` saying why when that fails.
// A file that is missing, damaged or not the program's own gives the same
// message, "модуль программы … не установлен", and the program goes on without.
std::unique_ptr<MediaPlayer> load_media_player(const ModuleSet& modules, AudioMixer& audio, std::string& error);
std::unique_ptr<Printer> load_printer(const ModuleSet& modules, std::string& error);
std::unique_ptr<SearchIndex> load_search_index(
    const ModuleSet& modules, const SearchIndexRequest& request, std::string& error);

}
