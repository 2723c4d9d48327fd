#pragma once

// The codes of the keys and mouse buttons that the event loop delivers.

#include <cstdint>
#include <optional>

namespace platform {

enum class Button {
    Left,
    Right,
    Middle,
    Back, // the mouse's back button (the first side button)
    Forward, // its forward button (the second side button)
};

// The modifier keys held with a key. The program's own keys do not look at
// them; the additions' keys (Shift+F3, Ctrl+V, ...) do.
enum class KeyMods : unsigned {
    None = 0,
    Shift = 1,
    Ctrl = 2,
    Alt = 4,
};

constexpr KeyMods operator|(KeyMods a, KeyMods b)
{
    return static_cast<KeyMods>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Whether `held` includes every modifier of `wanted`.
constexpr bool holds(KeyMods held, KeyMods wanted)
{
    return (static_cast<unsigned>(held) & static_cast<unsigned>(wanted)) == static_cast<unsigned>(wanted);
}

// Keys as the program has always numbered them: letters by their capitals 'A'
// to 'Z', digits by '0' to '9', F1 to F12 from 112; None for a key without a code.
enum class KeyCode {
    None = 0,
    Back = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    A = 'A',
    Digit0 = '0',
    F1 = 112,
    F3 = 114,
    // Ctrl+F: the event loop gives it a code of its own, as no single key types it.
    Find = 0x1000 | 'F',
};

// The characters that Backspace, Enter and Esc type by themselves: their own codes.
constexpr std::uint8_t BackspaceCharacter = 8;
constexpr std::uint8_t EnterCharacter = 13;
constexpr std::uint8_t EscapeCharacter = 27;

// The character a key types by itself, right after its key down; other keys'
// text arrives as text input.
constexpr std::optional<std::uint8_t> control_character(KeyCode key)
{
    switch (key) {
    case KeyCode::Back:
        return BackspaceCharacter;
    case KeyCode::Return:
        return EnterCharacter;
    case KeyCode::Escape:
        return EscapeCharacter;
    default:
        return std::nullopt;
    }
}

}
