#pragma once

// The program's desktop icon, drawn from its emblem.

#include <array>
#include <string>

namespace contentgen {

// The bitmap sizes of the icon, in pixels.
inline constexpr std::array<int, 4> icon_sizes { 48, 64, 128, 256 };

// Writes the icon as a freedesktop.org hicolor theme tree below `folder`:
// "<n>x<n>/apps/velmora.png" for each size and "scalable/apps/velmora.svg".
void write_icons(const std::string& folder);

}
