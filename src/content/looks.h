#pragma once

// The looks of the screen's controls, as the program keeps them and as the
// content generator draws them.

#include <array>

namespace content {

// The three looks of a button: the background shows Idle, Lit is drawn under
// the cursor and Pressed while it is held or clicked. A look that nothing
// keeps falls back one step a frame. The values are the looks' numbers, and
// the cells of a button's picture follow them.
enum class Look : int {
    Idle = 0,
    Lit = 1,
    Pressed = 2,
};

inline constexpr std::array<Look, 3> all_looks { Look::Idle, Look::Lit, Look::Pressed };

constexpr int look_number(Look look)
{
    return static_cast<int>(look);
}

constexpr Look look_of(int number)
{
    return number <= 0 ? Look::Idle : (number == 1 ? Look::Lit : Look::Pressed);
}

// One step back towards Idle.
constexpr Look faded(Look look)
{
    return look_of(look_number(look) - 1);
}

// The looks of a sub-topic row, one cell each in the rows' picture: 0 idle,
// 1 to 6 fading from lit back to idle (one step every fourth frame), 7 under
// the cursor, 8 the sub-topic shown.
inline constexpr int RowIdle = 0;
inline constexpr int RowLit = 7;
inline constexpr int RowSelected = 8;
inline constexpr int RowLooks = 9;

}
