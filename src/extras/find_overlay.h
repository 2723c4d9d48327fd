#pragma once

// The full-text search overlay: over the page area of the chapter screen (and
// in the same place over the main menu) the reader types words and gets the
// pages that hold them in any of their forms, best first, each a title line
// and one line of the page with the words marked. F3 or Ctrl+F opens it.

#include "content/screen_layout.h"
#include "platform/geometry.h"
#include "platform/services/text_search.h"

#include <string>
#include <vector>

struct FindOverlay {
    bool open { false };
    std::string text; // what the reader typed, CP1251
    platform::SearchResults results;
    // The index was not ready when `results` were made: they are made again once it is.
    bool waiting { false };
    // The text is shown chosen whole: the next character replaces it, Backspace empties it.
    bool replace_on_type { false };
    int selected { 0 }; // into results.hits
    int top { 0 }; // the hit shown first
    // Made with the results, so that drawing them makes no text: each hit's
    // title line, and the line under the search line.
    std::vector<std::string> titles;
    std::string status;
    // The words to mark on the page a result opened, until the page or sub-topic changes.
    std::string marks;
    // The query of the result being opened: its page takes it as `marks` when it is loaded.
    std::string pending_marks;
};

// Where the overlay lies: the chapter screen's page area.
constexpr platform::Rect FindArea = content::PageArea;
// How many results the overlay shows at once.
constexpr int FindVisibleHits = 9;
// How many results a query asks for: a count line says how many pages there are in all.
constexpr int FindMaxHits = 100;
