#pragma once

// The link markup of a page line, "_" letter "_" target "_" caption "_", read
// in this one place: the program lays its pages out with it and the content
// generator checks the pages it writes with it.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace content {

// One link markup as the page reads it.
struct MarkupRead {
    std::string_view letter; // one character; empty when the line ends first
    std::string_view target; // empty when the line ends first
    // Shown in place of the markup. When the markup is not closed, what the
    // line holds of the caption (maybe nothing), and the line ends there.
    std::string_view caption;
    bool closed { false }; // the closing "_" was found: the page records the link
    std::size_t end { 0 }; // just past the closing "_", or the line's end
};

// What a link's letter names, compared in upper case.
enum class MarkupKind {
    Other,
    Picture, // B
    Clip, // V
};

constexpr MarkupKind markup_kind(std::string_view letter)
{
    if (letter == "B" || letter == "b")
        return MarkupKind::Picture;
    if (letter == "V" || letter == "v")
        return MarkupKind::Clip;
    return MarkupKind::Other;
}

// One character a byte, as in the CP1251 page files.
struct SingleByteCharacters {
    constexpr std::size_t operator()(std::string_view, std::size_t pos) const { return pos + 1; }
};

// Reads the markup whose "_" is at `open`, the way the page does: the letter is
// the character after that "_"; the character after the letter is taken for
// the second "_", whatever it is; the target runs from the character after it
// up to the next "_" and holds at least that first character, which may itself
// be a "_"; the caption likewise, up to the closing "_". `next(line, pos)` is
// where the character starting at `pos` ends, so that a line in another
// encoding reads as its CP1251 form would, character by character.
template <typename NextCharacter = SingleByteCharacters>
constexpr MarkupRead read_markup(std::string_view line, std::size_t open, NextCharacter next = {})
{
    MarkupRead read;
    std::size_t const n = line.size();
    read.end = n;
    auto const field = [&](std::size_t begin, std::size_t end) {
        return std::string_view(line.data() + begin, end - begin);
    };
    std::size_t const letter = open + 1;
    if (letter >= n)
        return read;
    std::size_t const separator = std::min(next(line, letter), n);
    read.letter = field(letter, separator);
    std::size_t const target_begin = separator < n ? next(line, separator) : n;
    if (target_begin >= n)
        return read;
    std::size_t const target_end = line.find('_', next(line, target_begin));
    if (target_end == std::string_view::npos)
        return read;
    read.target = field(target_begin, target_end);
    std::size_t const caption_begin = target_end + 1;
    if (caption_begin >= n)
        return read;
    std::size_t const caption_end = std::min(line.find('_', next(line, caption_begin)), n);
    read.caption = field(caption_begin, caption_end);
    if (caption_end < n) {
        read.closed = true;
        read.end = caption_end + 1;
    }
    return read;
}

// How a markup departs from "_" letter "_" target "_" caption "_", in which
// the letter is one character other than "_" and the target and the caption
// are one or more characters other than "_". The page reads such a markup all
// the same (read_markup), only not as its author meant.
enum class MarkupFault {
    None,
    NoLetter, // the line ends after the "_", or another "_" follows it
    NoUnderscoreAfterLetter,
    EmptyTarget,
    TargetNotClosed, // the line ends in the target
    EmptyCaption,
    CaptionNotClosed, // the line ends before the closing "_"
};

// The first departure, in reading order, of the markup `read` at `open`.
constexpr MarkupFault markup_fault(std::string_view line, std::size_t open, const MarkupRead& read)
{
    auto const at = [&](std::size_t pos) { return pos < line.size() ? line[pos] : '\0'; };
    if (read.letter.empty() || read.letter == "_")
        return MarkupFault::NoLetter;
    std::size_t const separator = open + 1 + read.letter.size();
    if (at(separator) != '_')
        return MarkupFault::NoUnderscoreAfterLetter;
    std::size_t const target_begin = separator + 1;
    if (at(target_begin) == '_')
        return MarkupFault::EmptyTarget;
    if (read.target.empty())
        return MarkupFault::TargetNotClosed;
    std::size_t const caption_begin = target_begin + read.target.size() + 1;
    if (at(caption_begin) == '_')
        return MarkupFault::EmptyCaption;
    if (!read.closed)
        return MarkupFault::CaptionNotClosed;
    return MarkupFault::None;
}

// Walks a page line as the page shows it: `on_text(text)` for each run of
// plain text and `on_markup(open, read)` for each markup with the position of
// its opening "_", in order; the page shows a markup's caption in its place. The walk ends with the line, and
// so after a markup that is not closed. The work is linear in the line's length.
template <typename OnText, typename OnMarkup, typename NextCharacter = SingleByteCharacters>
constexpr void scan_link_markup(
    std::string_view line, OnText&& on_text, OnMarkup&& on_markup, NextCharacter next = {})
{
    std::size_t k = 0;
    while (k < line.size()) {
        if (line[k] != '_') {
            std::size_t const plain_end = std::min(line.find('_', k), line.size());
            on_text(std::string_view(line.data() + k, plain_end - k));
            k = plain_end;
            continue;
        }
        MarkupRead const read = read_markup(line, k, next);
        on_markup(k, read);
        k = read.end;
    }
}

}
