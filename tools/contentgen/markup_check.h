#pragma once

#include "content/link_markup.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// One link of a page line: "_" letter "_" target "_" caption "_".
struct PageLink {
    std::string letter; // one UTF-8 character
    content::MarkupKind kind { content::MarkupKind::Other };
    std::string target;
    std::string caption;
    std::size_t column { 0 }; // 1-based character position of the opening "_"
};

// A UTF-8 page line as the page shows it once written in CP1251.
struct MarkupScan {
    std::string shown; // the line with every link replaced by its caption
    std::vector<PageLink> links; // the links the page records and its author meant
    std::size_t closed_links { 0 }; // every link the page records, well formed or not
    std::string error; // what the first faulty link does wrong; empty when none is
    std::size_t error_column { 0 }; // 1-based character position of that link
};

MarkupScan scan_markup(std::string_view line);

}
