#pragma once

// The program's desktop icon, drawn from its emblem.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// The bitmap sizes of the icon, in pixels.
inline constexpr std::array<int, 7> icon_sizes { 16, 24, 32, 48, 64, 128, 256 };
// The size of the icon the program gives its own window.
inline constexpr int window_icon_size = 64;

// Writes the icon as a freedesktop.org hicolor theme tree below `folder`:
// "<n>x<n>/apps/velmora.png" for each size and "scalable/apps/velmora.svg".
void write_icons(const std::string& folder);

// The icon at `size` pixels as straight (not premultiplied) ARGB values, row
// by row: what a window system takes for a window's icon.
std::vector<std::uint32_t> icon_pixels(int size);

// Writes the window icon as a C++ header for the program to compile in:
// `window_icon_size` and `window_icon_pixels` in namespace platform::sdl.
void write_window_icon(const std::string& path);

}
