#pragma once

#include "content/link_markup.h"
#include "content/page_files.h"
#include "content/screen_layout.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "reader/hyper_link.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

using content::LinesPerPage;
using content::MaxPageLineBytes;
using content::PageColor;
// Where the text lines lie on the page surface: left margin, the first line's top, the pitch.
constexpr int PageTextLeft = 15;
constexpr int PageTextTop = 25;
constexpr int PageLineHeight = 15;

// One link found in a page line.
struct LinkMarkup {
    LinkKind kind { LinkKind::None }; // Picture (letter B), Video (letter V), None (another letter)
    std::string_view target;
    std::string_view caption;
    int left { 0 }; // x of the caption within the shown text, in pixels
    int right { 0 };
};

// The kind of link a markup's letter makes: another letter makes none.
constexpr LinkKind link_kind(content::MarkupKind kind)
{
    switch (kind) {
    case content::MarkupKind::Picture:
        return LinkKind::Picture;
    case content::MarkupKind::Clip:
        return LinkKind::Video;
    case content::MarkupKind::Other:
        break;
    }
    return LinkKind::None;
}

// Scans a page line: `shown` receives the text the page shows (every link's
// markup replaced by its caption) and `on_link` is called for the first
// `max_links` complete links in order; later links show only their captions.
// A line whose markup ends early shows the text read so far. With no font the
// link positions are left at 0. The work is linear in the line's length.
template <typename OnLink>
void scan_page_line(std::string_view line, const platform::GlyphFont* font, std::string& shown,
    OnLink&& on_link, int max_links = std::numeric_limits<int>::max())
{
    shown.clear();
    int links = 0;
    // The width of `shown` up to `measured`: each character is measured once.
    std::int64_t width = 0;
    std::size_t measured = 0;
    auto width_so_far = [&] {
        width += font->text_width(std::string_view(shown).substr(measured));
        measured = shown.size();
        return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
    };
    auto on_text = [&](std::string_view text) { shown.append(text); };
    auto on_markup = [&](std::size_t, const content::MarkupRead& markup) {
        bool const recorded = markup.closed && links < max_links;
        LinkMarkup link;
        if (recorded) {
            link.kind = link_kind(content::markup_kind(markup.letter));
            link.target = markup.target;
            link.caption = markup.caption;
            link.left = font ? width_so_far() : 0;
        }
        shown += markup.caption;
        if (recorded) {
            link.right = font ? width_so_far() : 0;
            on_link(link);
            ++links;
        }
    };
    content::scan_link_markup(line, on_text, on_markup);
}

// Lays out page `page` of a page file's `lines` on `surface` in its font and
// brush: the header with the page numbers, the page's lines with every link's
// markup replaced by its caption, and the captions again in the link colour.
// The page's links go to `links`, as many as it holds; returns their count.
int lay_out_page(platform::Bitmap& surface, std::span<const std::string> lines, int page, int last_page,
    std::span<HyperLink> links);
