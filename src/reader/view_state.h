#pragma once

// What a chapter's page area shows (the page text, a picture, a clip), the
// link under the pointer, and the control strip of the picture and clip views.
// Owned by the chapter reader's link actions and control strip
// (reader/link_actions.cpp, reader/control_strip.cpp).

#include "app/form_values.h"
#include "content/looks.h"
#include "reader/control_strip.h"

#include <optional>

struct ViewState {
    View ViewMode { View::None };
    int ModeTicks { 0 };
    // The page link under the cursor; until the first frame that looks for
    // links it is link 0.
    std::optional<int> HoverLink { 0 };
    std::optional<StripButton> StripHover;
    std::optional<StripButton> StripHoverPrev;
    int SeekPos { 0 };
    content::Look PauseFrame { content::Look::Idle };
    // --- Media -----------------------------------------------------------------
    bool MediaChanged { false };
    bool Panel1Visible { false };
};
