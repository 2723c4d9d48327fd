#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// One link of a page line: "_" letter "_" target "_" caption "_".
struct PageLink {
    std::string letter; // one UTF-8 character; the program knows B, b, V and v
    std::string target;
    std::string caption;
    std::size_t column { 0 }; // 1-based character position of the opening "_"
};

// A page line as the reader shows it.
struct MarkupScan {
    std::string shown; // the line with every link replaced by its caption
    std::vector<PageLink> links;
    std::string error; // empty when every link is complete
    std::size_t error_column { 0 }; // 1-based character position of the faulty link
};

// Walks a UTF-8 page line the way the reader lays it out. The scan stops at the
// first incomplete link (no "_" after the letter, an empty target or caption,
// the line ending early); the rest of the line is then shown as it stands.
MarkupScan scan_markup(std::string_view line);

}
