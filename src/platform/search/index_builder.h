#pragma once

#include "platform/search/page_manifest.h"

#include <atomic>
#include <string>
#include <vector>

#include <xapian.h>

namespace platform::search {

// The terms of a page in the index, beside its record (page_record.h):
// - "Z" and the stem (Russian Snowball) of each word, at the word's position:
//   words, phrases and beginnings of words are found by these, in any form;
// - "Q" chapter "b" topic: the page itself.
// The metadata holds the words themselves, folded, for suggesting a spelling
// (spelling_words.h).
inline constexpr std::string_view StemPrefix = "Z";
// The value slot of the page's record (page_record.h).
inline constexpr Xapian::valueno RecordSlot = 0;
std::string page_term(int chapter, int topic);

// Reads each page file as the reader does (the lines a page shows, link
// markup replaced by its caption) and adds one document per page to
// `database`, a missing page file as an empty page, then the pack's words;
// commits the manifest last. False when `cancel` was set meanwhile (it is
// looked at between pages and before the last commit): what was committed by
// then has no manifest, and no run takes it for an index. Throws
// Xapian::Error when the database cannot be written.
bool build_index(Xapian::WritableDatabase& database, const std::vector<PageFile>& files,
    const std::string& manifest, const std::atomic<bool>* cancel);

// The metadata key of an index's manifest.
inline constexpr const char* ManifestKey = "velmora-manifest";

}
