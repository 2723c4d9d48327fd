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

// The control strip of the picture and clip views: six 40-pixel buttons in a
// row from x 375 at y 480, and over them (clip view only) the seek bar.
constexpr int StripButtonsLeft = 375;
constexpr int StripButtonTop = 480;
constexpr int StripButtonSize = 40;
constexpr platform::Rect SeekBar { 375, 445, 615, 475 };
// Where the pointer is held while a view is shown (right and bottom exclusive):
// over the buttons, and in the clip view over the seek bar too.
constexpr platform::Rect PictureStripHold { 376, 481, 620, 512 };
constexpr platform::Rect VideoStripHold { 376, 441, 620, 512 };
// What a clip view's frames repaint: the strip under the clip's panel and its
// backdrop. A held press left of its right edge repeats as clicks.
constexpr platform::Rect VideoStrip { 375, 440, 650, 542 };
