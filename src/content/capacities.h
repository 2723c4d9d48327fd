#pragma once

// How much of the data the program's tables hold: the program reads no more,
// and the content generator's checks hold a pack to it.

#include <cstddef>

namespace content {

// Lines of a page file (a page shows 25 of them: page_files.h), and the links
// a page records. A page file is read no further than its first MaxPageLines
// lines, and each line no further than MaxPageLineBytes: far more than a page
// line can show with all its links' markup, and a bound on what a broken file
// can make us read.
inline constexpr int MaxPageLines = 300;
inline constexpr int LinksPerPage = 100;
inline constexpr std::size_t MaxPageLineBytes = 64 * 1024;
// Entries of the keyword index.
inline constexpr int MaxIndexEntries = 500;
// Atlas description files, "atlas0.inf" to "atlas59.inf", and the lines of one the atlas shows.
inline constexpr int AtlasFileCount = 60;
inline constexpr int AtlasDescriptionLines = 5;

}
