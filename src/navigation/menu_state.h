#pragma once

// The main menu's state: which groups are unfolded and how far, and the looks
// of its items and buttons. Owned by the main menu (navigation/main_menu.cpp);
// the scene switch resets the looks.

#include "content/looks.h"
#include "content/screen_layout.h"
#include "navigation/main_menu.h"

#include <array>
#include <optional>

struct MenuState {
    std::array<bool, 3> GroupOpen {};
    std::array<int, 3> GroupSlide {};
    // The thirteen chapter items of the three groups, one run; then the buttons.
    std::array<content::Look, content::MenuItemCount> MenuItemStates {};
    content::ButtonLooks<MenuButton, MenuButtonCount> MenuButtonStates;
    // The button under the cursor or clicked in this frame.
    std::optional<MenuButton> MenuButtonHit;
};
