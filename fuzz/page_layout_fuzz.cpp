// Page files: read as the page loader reads them (at most 300 lines, each
// bounded), then a page laid out with its link markup as the chapter screen
// shows it.

#include "fuzz_font.h"
#include "memory_file.h"

#include "content/capacities.h"
#include "platform/encoding/text_file.h"
#include "platform/gfx/bitmap.h"
#include "reader/page_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static platform::Bitmap surface = [] {
        platform::Bitmap page(content::PageArea.width(), content::PageArea.height());
        page.canvas().font = &fuzz::test_font();
        page.canvas().brush = platform::to_pixel(PageColor);
        return page;
    }();
    static std::array<HyperLink, content::LinksPerPage> links;

    // The first byte picks the page, the rest is the file.
    static fuzz::MemoryFile file;
    auto const read = platform::TextFile::read_head(
        file.hold(data + 1, size - 1), content::MaxPageLines, MaxPageLineBytes);
    check(read.has_value());
    const std::vector<std::string>& lines = *read;
    int const last_page = (static_cast<int>(lines.size()) - 1) / LinesPerPage;
    // Pages just past the end are asked for too, as links to far lines do.
    int const page = data[0] % (last_page + 3);
    int const count = lay_out_page(surface, lines, page, last_page, links);
    check(count >= 0 && count <= static_cast<int>(links.size()));
    for (int i = 0; i < count; ++i) {
        const HyperLink& link = links[i];
        check(link.Kind == LinkKind::None || link.Kind == LinkKind::Picture || link.Kind == LinkKind::Video);
        check(!link.Target.empty() && !link.Caption.empty());
        // Each holds at least one character, which may be an underscore, and no other underscore.
        check(
            link.Target.find('_', 1) == std::string::npos && link.Caption.find('_', 1) == std::string::npos);
        check(link.Left <= link.Right && link.Top < link.Bottom);
    }
    return 0;
}
