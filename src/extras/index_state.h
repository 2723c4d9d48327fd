#pragma once

// The keyword index over the chapter screen: its entries, the text typed and
// the entry chosen. Owned by the index (extras/index_search.cpp) and the keys
// that type into it (app/keyboard.cpp).

#include "content/capacities.h"
#include "extras/search_entry.h"

#include <array>
#include <string>

struct IndexState {
    bool IndexMode { false };
    std::array<SearchHL, content::MaxIndexEntries> IndexEntries;
    std::string SearchText;
    int IndexTop { 0 };
    int IndexCount { 0 };
    int IndexSel { 0 };
};
