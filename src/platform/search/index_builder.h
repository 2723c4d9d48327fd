#pragma once

#include "platform/search/page_manifest.h"

#include <atomic>
#include <string>
#include <vector>

#include <xapian.h>

namespace platform::search {

// The terms of a page in the index, beside its record (page_record.h):
// - "Z" and the word's stem (Russian Snowball), at the word's position: what
//   words and phrases are found by, in any of their forms;
// - the word itself, folded: what the beginning of a word is looked up in;
// - "Q" chapter "b" topic: the page itself.
inline constexpr std::string_view StemPrefix = "Z";
std::string page_term(int chapter, int topic);

// Whether the database keeps words for spelling suggestions.
enum class Spelling {
    Kept,
    NotKept, // the library's in-memory database has no room for them
};

// Reads each page file as the reader does (the lines a page shows, link
// markup replaced by its caption) and adds one document per page to
// `database`, then commits it with `manifest`. A missing page file adds an
// empty page. False, with nothing committed, when `cancel` was set meanwhile.
// Throws Xapian::Error when the database cannot be written.
bool build_index(Xapian::WritableDatabase& database, const std::vector<PageFile>& files,
    const std::string& manifest, Spelling spelling, const std::atomic<bool>* cancel);

// The metadata key of an index's manifest.
inline constexpr const char* ManifestKey = "velmora-manifest";

}
