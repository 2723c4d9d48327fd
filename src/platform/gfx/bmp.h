#pragma once

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Decodes a Windows bitmap of 1, 4, 8, 16, 24 or 32 bits a pixel, RLE4 and
// RLE8 included, stored bottom-up or top-down. Throws platform::Error naming
// `name` when the data is truncated or malformed; never reads outside `data`.
Bitmap decode_bmp(std::span<const std::uint8_t> data, std::string_view name);

// Reads and decodes a file (UTF-8 path); throws platform::Error naming it.
Bitmap load_bmp(const std::string& path);

// A 24-bit bottom-up Windows bitmap of `bitmap`.
std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap);

}
