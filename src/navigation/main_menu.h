#pragma once

// The main menu's buttons. A button's number is also the number of its hint
// in the status line.

#include <cstddef>

enum class MenuButton : int {
    TechniquesHeader = 0,
    HistoryHeader = 1,
    FundamentalsHeader = 2,
    Authors = 3,
    Exit = 4,
    Help = 5,
};
inline constexpr std::size_t MenuButtonCount = 6;

// The header button of group 0, 1 or 2.
constexpr MenuButton group_header(int group)
{
    return static_cast<MenuButton>(group);
}

constexpr int hint_number(MenuButton button)
{
    return static_cast<int>(button);
}
