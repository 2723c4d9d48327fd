#pragma once

// The looks of the screen's controls, as the program keeps them and as the
// content generator draws them.

#include <array>
#include <cstddef>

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

// The looks of a set of buttons named by an enum whose values count from 0.
template <typename Button, std::size_t Count> class ButtonLooks {
public:
    static constexpr std::size_t size() { return Count; }

    constexpr Look& operator[](Button button) { return m_looks[index(button)]; }
    constexpr Look operator[](Button button) const { return m_looks[index(button)]; }
    constexpr void fill(Look look) { m_looks.fill(look); }
    constexpr bool operator==(const ButtonLooks&) const = default;

    // Every button of the set, in the order of its values.
    static constexpr std::array<Button, Count> buttons()
    {
        std::array<Button, Count> all {};
        for (std::size_t i = 0; i < Count; ++i)
            all[i] = static_cast<Button>(i);
        return all;
    }

private:
    static constexpr std::size_t index(Button button) { return static_cast<std::size_t>(button); }

    std::array<Look, Count> m_looks {};
};

// The looks of a sub-topic row, one cell each in the rows' picture: 0 idle,
// 1 to 6 fading from lit back to idle (one step every fourth frame), 7 under
// the cursor, 8 the sub-topic shown.
inline constexpr int RowIdle = 0;
inline constexpr int RowLit = 7;
inline constexpr int RowSelected = 8;
inline constexpr int RowLooks = 9;

}
