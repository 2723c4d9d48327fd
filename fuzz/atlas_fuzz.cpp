// Atlas descriptions: the first five lines of a file, then written centred
// under the picture as the atlas shows them.

#include "extras/atlas.h"
#include "fuzz_font.h"
#include "memory_file.h"
#include "platform/encoding/text_file.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/raster.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::Bitmap screen(800, 600);
    const platform::GlyphFont& font = fuzz::test_font();
    static fuzz::MemoryFile file;
    auto const lines = read_atlas_description(file.hold(data, size));
    for (int i = 0; i < AtlasDescriptionLines; ++i) {
        const std::string& line = lines[i];
        if (line.find('\r') != std::string::npos || line.size() > MaxAtlasLineBytes)
            std::abort();
        platform::draw_text(screen, 450 - font.text_width(line) / 2, 505 + 15 * i, line, font,
            platform::white_pixel, platform::black_pixel);
    }
    return 0;
}
