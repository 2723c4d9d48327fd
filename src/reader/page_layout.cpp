// Page layout: the current page of 25 lines of a page file laid out on the
// page surface, with its header and its links.

#include "reader/page_layout.h"

#include "platform/encoding/cp1251.h"
#include "platform/gfx/raster.h"

#include <algorithm>

namespace {

constexpr int TextLeft = PageTextLeft;
constexpr int TextTop = PageTextTop;
constexpr int LineHeight = PageLineHeight;
constexpr int HeaderRight = 536;
constexpr int HeaderTop = 7;
using content::LinkColor;

}

int lay_out_page(platform::Bitmap& surface, std::span<const std::string> lines, int page, int last_page,
    std::span<HyperLink> links)
{
    const platform::GlyphFont& font = *surface.canvas().font;
    platform::Pixel const brush = surface.canvas().brush;

    static const std::string page_word = platform::utf8_to_cp1251("Страница ");
    static const std::string of_word = platform::utf8_to_cp1251(" из ");
    std::string const header = page_word + std::to_string(page + 1) + of_word + std::to_string(last_page + 1);
    platform::draw_text(surface, HeaderRight - font.text_width(header), HeaderTop, header, font,
        platform::black_pixel, brush);

    int count = 0;
    int const height_of_a = font.height();
    std::string shown;
    int const last = std::min(LinesPerPage - 1, static_cast<int>(lines.size()) - 1 - LinesPerPage * page);
    for (int i = 0; i <= last; ++i) {
        const std::string& line = lines[LinesPerPage * page + i];
        int const y = TextTop + LineHeight * i;
        if (line.find('_') == std::string::npos) {
            platform::draw_text(surface, TextLeft, y, line, font, platform::black_pixel, brush);
            continue;
        }
        // Links past the table's 100 stay plain caption text.
        int const room = static_cast<int>(links.size()) - count;
        scan_page_line(
            line, &font, shown,
            [&](const LinkMarkup& markup) {
                HyperLink& link = links[count];
                link.Kind = markup.kind;
                link.Target.assign(markup.target);
                link.Caption.assign(markup.caption);
                link.Left = TextLeft + markup.left;
                link.Right = TextLeft + markup.right;
                link.Top = y;
                link.Bottom = y + height_of_a;
                count += 1;
            },
            room);
        platform::draw_text(surface, TextLeft, y, shown, font, platform::black_pixel, brush);
    }
    for (int l = 0; l < count; ++l)
        platform::draw_text(surface, links[l].Left, links[l].Top, links[l].Caption, font,
            platform::to_pixel(LinkColor), brush);
    return count;
}
