#pragma once

#include "content/atlas_regions.h"
#include "content/capacities.h"

#include "content_sources.h"

#include <vector>

namespace platform {
class GlyphFont;
}

namespace contentgen {

// Limits the program's screens put on the data.
inline constexpr int page_width_limit = 541; // pixels of a page line, from x 15 to the page's edge
inline constexpr int caption_width_limit = 779; // pixels of an atlas description line
// pixels of an index keyword: drawn from x 25 to the index column's right edge at x 176
inline constexpr int index_keyword_width_limit = 151;
inline constexpr int atlas_region_count = static_cast<int>(content::atlas_regions.size());
inline constexpr int min_index_entries = 200;

// Every rule the pack must meet before anything is written; `font` is the
// page and caption face, which also writes the index keywords. Problems come
// in a fixed order (sources, pages, index, atlas, catalogue, facts, spellings), each
// naming its file and line.
std::vector<Problem> validate_content(const ContentSources& sources, const platform::GlyphFont& font);

}
