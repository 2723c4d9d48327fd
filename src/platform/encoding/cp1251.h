#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a CP1251 byte (0 for the one unassigned byte, 0x98).
char32_t cp1251_to_unicode(std::uint8_t byte);

// The CP1251 byte of a code point, if CP1251 has one.
std::optional<std::uint8_t> unicode_to_cp1251(char32_t code_point);

// Decodes the UTF-8 character that starts at `pos` (before the end) and moves
// `pos` past it. A malformed sequence gives nothing: a stray or invalid byte, a
// sequence cut short (`pos` then stops at the byte that broke it), an overlong
// form, a surrogate or a code point past U+10FFFF. An ASCII byte, "_" among
// them, is never taken into another character's sequence.
std::optional<char32_t> next_utf8_character(std::string_view utf8, std::size_t& pos);

std::string cp1251_to_utf8(std::string_view cp1251);

// Characters that CP1251 cannot hold, and malformed UTF-8, are dropped.
std::string utf8_to_cp1251(std::string_view utf8);

// Like utf8_to_cp1251, but tells whether every character could be converted.
std::optional<std::string> utf8_to_cp1251_exact(std::string_view utf8);

}

namespace platform {

// A table of program texts written in UTF-8 in the source, converted once.
template <std::size_t N> std::array<std::string, N> cp1251_table(const std::array<std::string_view, N>& utf8)
{
    std::array<std::string, N> table;
    for (std::size_t i = 0; i < N; ++i)
        table[i] = utf8_to_cp1251(utf8[i]);
    return table;
}

}
