#pragma once

#include <cstdint>

namespace platform {

// A colour as the program's tables write it: $00BBGGRR.
using TColor = std::uint32_t;

// A pixel as bitmaps store it: 0x00RRGGBB (the layout SDL calls XRGB8888).
using Pixel = std::uint32_t;

constexpr Pixel to_pixel(TColor color)
{
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

constexpr TColor to_tcolor(Pixel pixel)
{
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

constexpr Pixel rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return (Pixel(red) << 16) | (Pixel(green) << 8) | Pixel(blue);
}

constexpr Pixel black_pixel = 0x000000;
constexpr Pixel white_pixel = 0xFFFFFF;

}
