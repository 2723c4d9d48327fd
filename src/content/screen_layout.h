#pragma once

// The screen's layout, one contract for the program's scenes and the content
// generator's screen art.

#include "content/image_slots.h"
#include "platform/gfx/color.h"

namespace content {

// The page surface's colour ($00BBGGRR).
inline constexpr platform::TColor PageColor = 0x0091E5F3;

}
