// The keyword index: an overlay of the chapter screen where the reader types
// the first letters of a keyword, moves through the list and opens its page.

#include "extras/index_search.h"

#include "app/form1.h"
#include "content/screen_layout.h"
#include "platform/gfx/raster.h"

#include <charconv>
#include <optional>

namespace {

constexpr int VisibleRows = content::IndexVisibleRows;
constexpr int RowLeft = content::IndexTextLeft;
constexpr int SearchLineTop = content::IndexSearchLineTop;
constexpr int FirstRowTop = content::IndexRowsTop;
constexpr int RowPitch = content::IndexRowPitch;
constexpr platform::Pixel OverlayBrush = content::IndexPaper;
constexpr platform::Pixel KeywordBlue = 0x0000FF;
constexpr platform::Pixel SelectedRed = 0xFF0000;

char fold_latin(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool starts_with_folded(std::string_view keyword, std::string_view prefix)
{
    if (keyword.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold_latin(keyword[i]) != fold_latin(prefix[i]))
            return false;
    }
    return true;
}

}

SearchHL parse_index_line(std::string_view line)
{
    SearchHL entry;
    std::size_t const split = line.find(" s");
    if (split == std::string_view::npos) {
        entry.Keyword = line;
        return entry;
    }
    entry.Keyword = line.substr(0, split);
    std::size_t const target_end = line.find(' ', split + 1);
    if (target_end == std::string_view::npos) {
        entry.Target = line.substr(split + 1);
    } else {
        entry.Target = line.substr(split + 1, target_end - split - 1);
        entry.LineText = line.substr(target_end + 1);
    }
    return entry;
}

int find_index_entry(std::span<const SearchHL> entries, std::string_view prefix)
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (starts_with_folded(entries[k].Keyword, prefix))
            return static_cast<int>(k);
    }
    return -1;
}

void TForm1::SearchIndex()
{
    int const match = find_index_entry(std::span(IndexEntries).first(IndexCount), SearchText);
    if (match >= 0)
        IndexSel = match;
    else if (!SearchText.empty())
        SearchText.pop_back();
    if (IndexSel < IndexTop)
        IndexTop = IndexSel;
    if (IndexSel > IndexTop + VisibleRows - 1)
        IndexTop = IndexSel - (VisibleRows - 1);
}

void TForm1::IndexKeyUp()
{
    if (IndexSel > 0)
        IndexSel -= 1;
    if (IndexSel < IndexTop)
        IndexTop = IndexSel;
    SearchText = IndexEntries[IndexSel].Keyword;
}

void TForm1::IndexKeyDown()
{
    if (IndexSel < IndexCount - 1)
        IndexSel += 1;
    if (IndexSel > IndexTop + VisibleRows - 1)
        IndexTop = IndexSel - (VisibleRows - 1);
    SearchText = IndexEntries[IndexSel].Keyword;
}

void TForm1::OpenIndexEntry()
{
    // An empty index, or an entry whose target or line cannot be read, opens nothing.
    if (IndexSel < 0 || IndexSel >= IndexCount)
        return;
    const SearchHL& entry = IndexEntries[IndexSel];
    auto target = split_page_target(entry.Target);
    auto line = parse_decimal(entry.LineText);
    if (!target || !line || *line < 0)
        return;
    // Opened between frames by the same routine as every page a reader asks for.
    PageRequest request;
    request.chapter = target->scene;
    request.topic = target->topic;
    request.line = *line;
    request.file = entry.Target;
    request_page(std::move(request));
    IndexMode = false;
}

bool TForm1::IndexClick()
{
    const platform::GlyphFont& font = *Image1.canvas().font;
    bool hit = false;
    int const rows = std::min(VisibleRows, IndexCount);
    for (int i = 0; i < rows; ++i) {
        int const k = IndexTop + i;
        if (k >= IndexCount)
            break;
        const std::string& keyword = IndexEntries[k].Keyword;
        int const top = FirstRowTop + RowPitch * i;
        if (MouseX > RowLeft && MouseX < RowLeft + font.text_width(keyword) && MouseY > top
            && MouseY < top + font.height()) {
            IndexSel = k;
            SearchText = keyword;
            hit = true;
        }
    }
    return hit;
}

void TForm1::DrawIndexCaret()
{
    const platform::GlyphFont& font = *Image1.canvas().font;
    int const x = RowLeft + font.text_width(SearchText);
    int const phase = SceneTicks % 30;
    platform::Pixel const color = phase >= 16 ? KeywordBlue : OverlayBrush;
    platform::draw_line(Image1, { x, SearchLineTop - 1 }, { x, SearchLineTop + 12 }, color);
}

void TForm1::DrawIndexOverlay()
{
    const platform::GlyphFont& font = *Image1.canvas().font;
    platform::draw_text(Image1, RowLeft, SearchLineTop, SearchText, font, KeywordBlue, OverlayBrush);
    DrawIndexCaret();
    int const rows = std::min(VisibleRows, IndexCount);
    for (int i = 0; i < rows; ++i) {
        int const k = IndexTop + i;
        if (k >= IndexCount)
            break;
        platform::draw_text(Image1, RowLeft, FirstRowTop + RowPitch * i, IndexEntries[k].Keyword, font,
            k == IndexSel ? SelectedRed : KeywordBlue, OverlayBrush);
    }
}
