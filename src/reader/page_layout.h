#pragma once

#include "app/form1.h"
#include "platform/font.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// A page shows 25 lines of its file.
constexpr int LinesPerPage = 25;
// What a page file's line may hold: far more than a page line can show with
// all its links' markup, and a bound on what a broken file can make us read.
constexpr std::size_t MaxPageLineBytes = 64 * 1024;

// One link found in a page line.
struct LinkMarkup {
    int kind { 0 }; // 2 picture (letter B), 3 video (letter V), 0 another letter
    std::string_view target;
    std::string_view caption;
    int left { 0 }; // x of the caption within the shown text, in pixels
    int right { 0 };
};

// Scans a page line: `shown` receives the text the page shows (every link's
// markup replaced by its caption) and `on_link` is called for the first
// `max_links` complete links in order; later links show only their captions.
// A line whose markup ends early shows the text read so far. With no font the
// link positions are left at 0. The work is linear in the line's length.
template <typename OnLink>
void scan_markup(std::string_view line, const platform::GlyphFont* font, std::string& shown, OnLink&& on_link,
    int max_links = std::numeric_limits<int>::max())
{
    shown.clear();
    std::size_t const n = line.size();
    std::size_t k = 0;
    int links = 0;
    // The width of `shown` up to `measured`: each character is measured once.
    std::int64_t width = 0;
    std::size_t measured = 0;
    auto width_so_far = [&] {
        width += font->text_width(std::string_view(shown).substr(measured));
        measured = shown.size();
        return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
    };
    while (k < n) {
        if (line[k] != '_') {
            std::size_t const plain_end = std::min(line.find('_', k), n);
            shown.append(line.substr(k, plain_end - k));
            k = plain_end;
            continue;
        }
        // "_" letter "_" target "_" caption "_"; target and caption hold at least one character.
        std::size_t const target_start = k + 3;
        if (target_start >= n)
            return;
        std::size_t const target_end = line.find('_', target_start + 1);
        if (target_end == std::string_view::npos)
            return;
        std::size_t const caption_start = target_end + 1;
        if (caption_start >= n)
            return;
        std::size_t const caption_end = line.find('_', caption_start + 1);
        std::string_view const caption = line.substr(
            caption_start, (caption_end == std::string_view::npos ? n : caption_end) - caption_start);
        bool const recorded = links < max_links;
        LinkMarkup link;
        if (recorded) {
            int const letter = std::toupper(static_cast<unsigned char>(line[k + 1]));
            link.kind = letter == 'B' ? 2 : letter == 'V' ? 3 : 0;
            link.target = line.substr(target_start, target_end - target_start);
            link.caption = caption;
            link.left = font ? width_so_far() : 0;
        }
        shown += caption;
        if (caption_end == std::string_view::npos)
            return;
        if (recorded) {
            link.right = font ? width_so_far() : 0;
            on_link(link);
            ++links;
        }
        k = caption_end + 1;
    }
}

// Lays out page `page` of a page file's `lines` on `surface` in its font and
// brush: the header with the page numbers, the page's lines with every link's
// markup replaced by its caption, and the captions again in the link colour.
// The page's links go to `links`, as many as it holds; returns their count.
int lay_out_page(platform::Bitmap& surface, std::span<const std::string> lines, int page, int last_page,
    std::span<HyperLink> links);
