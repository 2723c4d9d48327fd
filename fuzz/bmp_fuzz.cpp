// Pictures: every form of Windows bitmap the decoder takes (1 to 32 bits,
// palettes, bit fields, RLE4 and RLE8, bottom-up and top-down, the old core
// header). A file it refuses must be refused with its own error, having read
// nothing outside the data and allocated no more than the data can fill.

#include "platform/error.h"
#include "platform/gfx/bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        platform::Bitmap const bitmap = platform::decode_bmp(std::span(data, size), "fuzz.bmp");
        if (bitmap.width() <= 0 || bitmap.height() <= 0
            || bitmap.pixels().size() != static_cast<std::size_t>(bitmap.width()) * bitmap.height())
            std::abort();
    } catch (const platform::Error&) {
        // Refused: the program reports the file and goes on.
    }
    return 0;
}
