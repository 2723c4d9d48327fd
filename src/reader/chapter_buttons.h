#pragma once

// The chapter scene's nine buttons. A button's number is also the number of
// its hint in the status line.

#include <cstddef>

enum class ChapterButton : int {
    MainMenu = 0,
    Exit = 1,
    ListUp = 2,
    ListDown = 3,
    Print = 4,
    Index = 5,
    Atlas = 6,
    PreviousPage = 7,
    NextPage = 8,
};
inline constexpr std::size_t ChapterButtonCount = 9;

constexpr int hint_number(ChapterButton button)
{
    return static_cast<int>(button);
}
