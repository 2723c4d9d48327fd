#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// Something wrong with the sources. `file` is relative to the content folder
// ("text/s4b0.txt"); `line` counts from 1, and 0 stands for the file as a whole.
struct Problem {
    std::string file;
    int line { 0 };
    std::string message;
};

// "text/s4b0.txt:12: message", or "text/s4b0.txt: message" for line 0.
std::string format_problem(const Problem& problem);

// One page text: content/text/<name>, UTF-8, and the page file made of it.
struct PageSource {
    std::string name; // "s4b0.txt", as the program names it
    std::vector<std::string> lines; // the page file's lines as written (typeset.h), without their ends
    std::vector<std::string> source; // the author's text, one block a line, as read
    // For each of `lines`, the 1-based line of `source` it was set from; 0 for
    // a blank line that fills a page. Empty when `lines` were given as they stand.
    std::vector<int> origin;
};

// The 1-based line of the author's text that the page file's line `index`
// (0-based) was set from; `index` + 1 when the page has no origins.
int written_line(const PageSource& page, std::size_t index);

// One line "Keyword|s4b1.txt|words of the page" of a file in content/index/.
struct IndexSource {
    std::string file; // "index/points.txt"
    int source_line { 0 };
    std::string keyword; // UTF-8, blanks at the ends removed
    std::string target; // the page file
    std::string anchor; // the words of the page the entry opens (typeset.h: anchor_line)
    int line { -1 }; // 0-based line of the page file the anchor lands on; -1 until typeset or when not found
};

// content/atlas/atlas<n>.txt: the description of atlas region n.
struct AtlasSource {
    int region { 0 };
    std::vector<std::string> lines;
};

enum class MediaKind {
    Picture, // "B": a Windows bitmap in the graph folder
    Clip, // "V": an AVI clip in the video folder
};

// One line of content/media.txt: kind letter, file name, subject.
struct MediaItem {
    MediaKind kind { MediaKind::Picture };
    std::string file;
    std::string subject; // UTF-8
    int source_line { 0 };
};

// One line of content/facts.txt: a key fact, the one value every text gives
// it, and the files that state it.
struct FactSource {
    int source_line { 0 };
    std::string name; // UTF-8
    std::string value; // UTF-8, as the pages write it ("5–15 минут")
    std::vector<std::string> files; // "s6b2.txt", "atlas21.txt", "ris23.bmp", "v08.avi"
};

// One entry of content/speech/ru_extra (pronunciation.h): "word phonemes"
// or "(two words) phonemes||phonemes".
struct Pronunciation {
    std::string written; // UTF-8, lower case: one word, or words separated by one blank
    std::string phonemes; // espeak-ng phoneme mnemonics; "||" between the words of a phrase
    int source_line { 0 };
};

struct ContentSources {
    std::vector<PageSource> pages; // sorted by name
    std::vector<IndexSource> index; // files in name order, lines in file order
    std::vector<AtlasSource> atlas; // sorted by region
    std::vector<MediaItem> media; // in file order
    std::vector<FactSource> facts; // in file order
    std::vector<Pronunciation> pronunciations; // speech/ru_extra, in file order
    std::vector<Problem> read_problems; // what could not be read or parsed at all
};

// Reads content_dir/text/*.txt (into each page's `source`), index/*.txt, atlas/atlas<n>.txt, media.txt
// and facts.txt. In the index files, media.txt and facts.txt, blank lines and
// lines starting with "#" are skipped. A missing folder or file reads as empty; the validator says
// what is missing.
ContentSources read_content_sources(const std::string& content_dir);

// Splits UTF-8 text at LF; a final LF ends the last line rather than starting
// an empty one, so "a\nb\n" and "a\nb" both hold two lines and "" holds none.
std::vector<std::string> split_lines(std::string_view text);

}
