#pragma once

#include "content/screen_layout.h"
#include "platform/geometry.h"

// Where the chapter reader's surfaces lie on the screen.

// The page surface's place on the screen, shared with the screen art.
using content::PageArea;
// The page surface: the page text, or a picture or clip view on the backdrop.
constexpr platform::Rect PageRect { 0, 0, PageArea.width(), PageArea.height() };
// The window a clip plays in, over the page area.
constexpr platform::Rect VideoPanel { 335, 200, 655, 440 };
// Where the pointer is put when a picture or clip view opens: on its strip.
constexpr platform::Point StripPoint { 460, 485 };
