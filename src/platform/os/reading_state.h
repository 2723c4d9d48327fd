#pragma once

// What the reader's places are kept as between runs: the pages gone through
// (the history, with the stop shown) and the pages marked, one file a data
// folder under $XDG_STATE_HOME/velmora/. The file is small lines of text
// under a header line, read in whole or not at all; it is written whole to a
// temporary file, synced and renamed over the old one, so that a run ended at
// any moment leaves either the old state or the new, and of two programs
// writing at once the later one wins whole.
//
//   velmora-reading-state 1
//   current 1
//   h <TAB> chapter <TAB> topic <TAB> page <TAB> line <TAB> scroll <TAB> file <TAB> text
//   b <TAB> ...
//
// `h` lines are the history, oldest first; `b` lines the bookmarks. The file
// name and the text are UTF-8 in the file and CP1251 in memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One page of a page file, and how to know it again if the file changes:
// the line of the page that `text` was read from, as the reader sees it.
struct ReadingPlace {
    int chapter { 0 };
    int topic { 0 };
    std::string file; // the page file's name, CP1251
    int page { 0 };
    int line { 0 }; // the line of the page file `text` is from
    int scroll { 0 }; // where the sub-topic list stood
    std::string text; // that line as shown (see place_text), CP1251

    bool same_page(const ReadingPlace& other) const { return page == other.page && file == other.file; }
};

struct ReadingState {
    std::vector<ReadingPlace> history; // oldest first
    int current { -1 }; // the stop of the history shown last; -1 when there is none
    std::vector<ReadingPlace> bookmarks; // in the order they were made
};

constexpr std::size_t MaxHistoryStops = 200;
constexpr std::size_t MaxBookmarks = 1000;
// A state file larger than this was not written by the program.
constexpr std::size_t MaxStateFileBytes = 1 << 20;
// How much of a line a place keeps to know the page again.
constexpr std::size_t MaxPlaceTextBytes = 160;

// A shown line as a place keeps it: control characters as spaces, cut to MaxPlaceTextBytes.
std::string place_text(std::string_view shown);

// The state in the file's text, or nothing when the text is not such a file
// (another program's, damaged, cut short, or holding more than the bounds).
std::optional<ReadingState> parse_reading_state(std::string_view text);
std::string format_reading_state(const ReadingState& state);

// "velmora/" in $XDG_STATE_HOME when that is an absolute path, else in
// "$HOME/.local/state"; empty when neither is known.
std::string reading_state_folder();
// The name that stands for a data folder's text folder in the cache and state
// folders: a hash of its canonical path, in 16 hex digits.
std::string data_folder_key(std::string_view text_folder);

enum class StateLoad {
    None, // there was no state file: empty state
    Loaded,
    SetAside, // the file was not a state file: renamed to *.bad, empty state
};
struct LoadedState {
    ReadingState state;
    StateLoad outcome { StateLoad::None };
};
// Reads the state file at `path`; a file that is not one is set aside.
LoadedState load_reading_state(const std::string& path);
// Writes the state over the file at `path` at once, making its folder if
// needed; false (the old file untouched) when the disk refuses.
[[nodiscard]] bool save_reading_state(const std::string& path, const ReadingState& state);

}
