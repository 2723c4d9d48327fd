#pragma once

#include "platform/geometry.h"

// Where the chapter reader's surfaces lie on the 800×600 screen.

// The page surface: the page text, or a picture or clip view on the backdrop.
constexpr platform::Rect PageRect { 0, 0, 556, 409 };
// The page surface's place on the screen.
constexpr platform::Rect PageArea { 217, 133, 773, 542 };
// The window a clip plays in, over the page area.
constexpr platform::Rect VideoPanel { 335, 200, 655, 440 };
// Where the pointer is put when a picture or clip view opens: on its strip.
constexpr platform::Point StripPoint { 460, 485 };
