// Page files: a page file is read into the line table, its current page laid
// out on the page surface, and the words the full-text search found marked on it.

#include "app/form1.h"

#include "platform/encoding/text_file.h"
#include "platform/gfx/raster.h"
#include "platform/services/text_search.h"
#include "reader/page_layout.h"

#include <algorithm>

namespace {

using content::LinkColor;
// The paper under a word the full-text search found.
constexpr platform::Pixel MarkerBrush = platform::rgb(255, 196, 70);

static_assert(std::tuple_size_v<decltype(TForm1::Links)> == content::LinksPerPage);
static_assert(std::tuple_size_v<decltype(TForm1::PageLines)> == content::MaxPageLines);

}

void TForm1::LoadPage(const std::string& path, int first_page)
{
    // Lines past the table's 300 are ignored, and so is what a line holds
    // beyond any width a page could show.
    auto lines = platform::TextFile::read_head(path, PageLines.size(), MaxPageLineBytes);
    if (!lines)
        return;
    int const n = static_cast<int>(lines->size());
    for (int i = 0; i < static_cast<int>(PageLines.size()); ++i) {
        if (i < n)
            PageLines[i] = std::move((*lines)[i]);
        else
            PageLines[i].clear();
    }
    LastLine = n - 1;
    LastPage = (n - 1) / LinesPerPage;
    // A link or an index entry may name a line past the end: its last page.
    CurPage = std::clamp(first_page, 0, std::max(LastPage, 0));
    ResetPage();
    // A page opened from the full-text search shows the words found on it
    // until another page file is read; any other shows none.
    PageMarks = std::move(m_pending_marks);
    m_pending_marks.clear();
    note_jump(path);
}

void TForm1::ResetPage()
{
    PageBitmap.canvas().brush = platform::to_pixel(PageColor);
    platform::fill_rect(PageBitmap, PageBitmap.rect(), PageBitmap.canvas().brush);
    PageDirty = true;
}

void TForm1::FillInfo()
{
    if (!PageDirty)
        return;
    if (ViewMode == View::Picture || ViewMode == View::Video)
        platform::fill_rect(PageBitmap, PageBitmap.rect(), platform::to_pixel(PageColor));
    LinkCount = lay_out_page(PageBitmap, std::span(PageLines).first(LastLine + 1), CurPage, LastPage, Links);
    LinkBuildCount = LinkCount;
    ViewMode = View::Page;
    PageDirty = false;
    mark_found_words();
    mark_bookmarked_page();
}

// Marks the found words on the page just laid out.
void TForm1::mark_found_words()
{
    if (PageMarks.empty())
        return;
    const platform::GlyphFont& font = *PageBitmap.canvas().font;
    int const first = LinesPerPage * CurPage;
    int const last = std::min(first + LinesPerPage - 1, LastLine);
    std::string shown;
    std::vector<platform::SnippetMark> marks;
    for (int i = first; i <= last; ++i) {
        const std::string& line = PageLines[static_cast<std::size_t>(i)];
        scan_page_line(line, nullptr, shown, [](const LinkMarkup&) {});
        m_services.text_search.mark(PageMarks, shown, marks);
        if (marks.empty())
            continue;
        int const y = PageTextTop + PageLineHeight * (i - first);
        for (const platform::SnippetMark& mark : marks) {
            if (mark.begin >= mark.end || mark.end > shown.size())
                continue;
            std::string_view const word = std::string_view(shown).substr(mark.begin, mark.end - mark.begin);
            int const left = PageTextLeft + font.text_width(std::string_view(shown).substr(0, mark.begin));
            // A word inside a link's caption keeps the link's colour.
            platform::Pixel color = platform::black_pixel;
            for (int l = 0; l < LinkCount; ++l) {
                const HyperLink& link = Links[static_cast<std::size_t>(l)];
                if (link.Top <= y && y < link.Bottom && link.Left <= left && left < link.Right)
                    color = platform::to_pixel(LinkColor);
            }
            platform::draw_text(PageBitmap, left, y, word, font, color, MarkerBrush);
        }
    }
}
