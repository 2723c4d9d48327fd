#pragma once

// Typesetting of the page texts. An author writes a page as blocks, one a
// line of content/text/<name>: a heading (a line that ends without
// punctuation), a paragraph, a list item ("• …" or "3. …"), or a blank line
// between sections. The generator breaks each block into lines of the
// measure and the lines into screen pages of 25, by the rules of Russian
// typesetting:
// - a line never ends in a one-letter word (в, с, к, о, у, и, а, я…) or an
//   initial, never parts a number or a range from the word after it
//   («10–15 процедур», «XIX века»), never begins with a dash;
// - a heading keeps at least two lines of its text under it on its page;
// - a paragraph or list item leaves no single line at the foot of a page nor
//   carries a single line over to the top of the next;
// - the line an index entry opens is not the last of its page while its item
//   goes on;
// - the final page of a file holds more than one line.
// A page is filled with blank lines where it breaks early; a blank line that
// would open a page is left out. Index entries name a page by an anchor, the
// words they point at, and get their line number from where those words land.

#include "content_sources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GlyphFont;
}

namespace contentgen {

// Pixels a typeset line fills at most: about 66 letters of the page face,
// which keeps the right edge of the page as its margin. The page itself shows
// 541 (validate.h), so a word too long for the measure still fits the page.
inline constexpr int text_measure = 450;

enum class BlockKind {
    Blank,
    Heading, // not a list item, and ends without punctuation: a closing bracket or quote at most (titles included)
    Paragraph,
    ListItem, // "• " or a number and ". " at its start
};

BlockKind block_kind(std::string_view source_line);

// The blanks a list item's second and later lines start with: as many as its
// marker has characters with the blank after it ("• " 2, "12. " 4); 0 for
// anything else.
std::size_t hanging_indent(std::string_view source_line);

// Why a line may not end between two neighbouring words of a block, each as
// the page shows it (a link as its caption); nothing when it may.
std::optional<std::string> break_fault(std::string_view before, std::string_view after);

// The words of a line or block, split at blanks; a link's markup, whose
// caption may hold blanks, stays within its word.
std::vector<std::string> words_with_markup(std::string_view text);

// Whether a line of a picture's caption or key may not end between two words:
// the page's rules, and a word of one or two letters (a preposition or a
// conjunction: «к», «по», «на», «и») stays with the next one, as short
// captions are set.
bool caption_keeps_together(std::string_view before, std::string_view after);

// The lines of one block (a source line) at `measure` pixels, with their link
// markup; a blank block gives one blank line.
std::vector<std::string> wrap_block(
    std::string_view block, const platform::GlyphFont& font, int measure = text_measure);

// Sets `page.lines` and `page.origin` from `page.source`; `anchors` are the
// index anchors that name this page.
void typeset_page(PageSource& page, const std::vector<std::string>& anchors, const platform::GlyphFont& font);

// The 0-based line of the page file that an index anchor opens: the first
// line of the first block that is the anchor's words (a heading, say), else
// of the first block that begins with them (a list item's marker aside),
// else the line where they first appear. Blocks are the
// runs of lines with one origin, or each line alone when the page has none.
// Nothing when the words are not on the page.
std::optional<int> anchor_line(const PageSource& page, std::string_view anchor);

// Typesets every page and sets the line of every index entry whose page and
// anchor exist (the others keep -1; the validator reports them).
void typeset_pages(ContentSources& sources, const platform::GlyphFont& font);

// read_content_sources, then typeset_pages.
ContentSources load_content(const std::string& content_dir, const platform::GlyphFont& font);

}
