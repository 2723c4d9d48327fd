/*
 * Exercises the conversion between UTF-8 and the Windows-1251 code page. It covers whole-string
 * round trips, the lossy converter next to the `_exact` one that refuses lossy input, and the
 * byte-to-code-point map in both directions. It also checks how broken UTF-8 is skipped, the
 * one-character decoder with its moving position, and the table helper that converts an array of
 * strings entry by entry.
 */
#include "platform/encoding/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, RoundTripsRussianText)
{
    // Thirteen characters, all in the code page, so thirteen bytes: cp[0] is the first letter and
    // cp[9] is Ё.
    std::string const utf8 = "Страница Ёё №";
    std::string const cp = platform::utf8_to_cp1251(utf8);
    ASSERT_EQ(cp.size(), 13u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xD1);
    EXPECT_EQ(static_cast<unsigned char>(cp[9]), 0xA8);
    EXPECT_EQ(platform::cp1251_to_utf8(cp), utf8);
}

TEST(Cp1251, DropsWhatItCannotHold)
{
    // The lossy form drops the arrow; the exact form returns nothing instead.
    EXPECT_EQ(platform::utf8_to_cp1251("a→b"), "ab");
    EXPECT_FALSE(platform::utf8_to_cp1251_exact("a→b").has_value());
    EXPECT_EQ(platform::utf8_to_cp1251_exact("аб").value().size(), 2u);
}

TEST(Cp1251, EveryAssignedByteRoundTrips)
{
    // Byte 0 is left out here and checked at the end of MapsTheBytesThatTextsUse.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        std::string const one(1, static_cast<char>(byte));
        std::string const utf8 = platform::cp1251_to_utf8(one);
        // Both directions give nothing for it: no code point and an empty UTF-8 string.
        if (byte == 0x98) {
            // The one byte the code page leaves unassigned has no character.
            EXPECT_EQ(platform::cp1251_to_unicode(0x98), U'\0');
            EXPECT_EQ(utf8, "");
            continue;
        }
        // Every other byte must survive both the string and the single-character round trip.
        EXPECT_EQ(platform::utf8_to_cp1251(utf8), one);
        EXPECT_EQ(platform::unicode_to_cp1251(platform::cp1251_to_unicode(static_cast<std::uint8_t>(byte))),
            static_cast<std::uint8_t>(byte));
    }
}

TEST(Cp1251, MapsTheBytesThatTextsUse)
{
    struct Row {
        std::uint8_t byte;
        char32_t code_point;
    };
    Row const rows[] = {
        { 'A', U'A' },
        { 0x7F, U'\x7F' },
        { 0xC0, U'А' },
        { 0xDF, U'Я' },
        { 0xE0, U'а' },
        { 0xFF, U'я' },
        { 0xA8, U'Ё' },
        { 0xB8, U'ё' },
        { 0xB9, U'№' },
        { 0x96, U'–' },
        { 0x97, U'—' },
        { 0xAB, U'«' },
        { 0xBB, U'»' },
        { 0x85, U'…' },
        { 0x88, U'€' },
        { 0xA0, U'\xA0' },
        { 0xB2, U'І' },
        { 0xA5, U'Ґ' },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(platform::cp1251_to_unicode(row.byte), row.code_point);
        EXPECT_EQ(platform::unicode_to_cp1251(row.code_point), row.byte);
    }
    // Characters outside the code page have no byte.
    EXPECT_FALSE(platform::unicode_to_cp1251(U'→').has_value());
    EXPECT_FALSE(platform::unicode_to_cp1251(U'Ä').has_value());
    EXPECT_EQ(platform::unicode_to_cp1251(U'\0'), std::optional<std::uint8_t>(0));
}

TEST(Cp1251, BrokenUtf8IsDroppedAndTheRestKept)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    // An octal escape ("\320") stops after three digits, so a letter may follow it.
    Row const rows[] = {
        { "CutAtTheEnd", "ab\xD0", "ab" },
        { "CutBeforeALetter", "\320b", "b" },
        { "StrayContinuation", "a\200b", "ab" },
        { "InvalidLead", "a\377b", "ab" },
        { "ThreeByteCutShort", "a\xE2\x86", "a" },
        { "FourByteOutsideTheCodePage", "a\xF0\x9F\x98\200b", "ab" },
        { "OverlongUnderscore", "a\xC1\237b", "ab" },
        { "OverlongSlash", "a\xE0\x80\257b", "ab" },
        { "Surrogate", "a\xED\xA0\200b", "ab" },
        { "PastTheLastCodePoint", "a\xF4\x90\x80\200b", "ab" },
        { "NulKept", std::string("a\0b", 3), std::string("a\0b", 3) },
        { "Empty", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::utf8_to_cp1251(row.utf8), row.expected);
        EXPECT_EQ(platform::utf8_to_cp1251_exact(row.utf8).has_value(), row.utf8 == row.expected);
    }
}

TEST(Cp1251, DecodesOneUtf8CharacterAtATime)
{
    struct Row {
        const char* name;
        std::string utf8;
        std::optional<char32_t> expected;
        std::size_t end; // where the next character starts
    };
    // Rejected overlong, surrogate and too-large sequences still consume every byte they span, so
    // decoding goes on after them.
    Row const rows[] = {
        { "Ascii", "_x", U'_', 1 },
        { "TwoBytes", "Жx", U'Ж', 2 },
        { "ThreeBytes", "–x", U'–', 3 },
        { "FourBytes", "\xF0\x9F\x98\x80x", U'\U0001F600', 4 },
        { "SmallestOfTwoBytes", "\xC2\x80", U'\x80', 2 },
        { "LastCodePoint", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4 },
        { "StrayContinuation", "\x80x", std::nullopt, 1 },
        { "InvalidLead", "\xFFx", std::nullopt, 1 },
        // A sequence cut short stops at the byte that is no continuation.
        { "CutBeforeAMarker", "\xD0_", std::nullopt, 1 },
        { "CutAtTheEnd", "\xE2\x86", std::nullopt, 2 },
        { "OverlongTwoBytes", "\xC1\x9F", std::nullopt, 2 },
        { "OverlongThreeBytes", "\xE0\x80\xAF", std::nullopt, 3 },
        { "OverlongFourBytes", "\xF0\x8F\xBF\xBF", std::nullopt, 4 },
        { "FirstSurrogate", "\xED\xA0\x80", std::nullopt, 3 },
        { "LastSurrogate", "\xED\xBF\xBF", std::nullopt, 3 },
        { "PastTheLastCodePoint", "\xF4\x90\x80\x80", std::nullopt, 4 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An in-out position: it starts at 0 and is left where the next character begins.
        std::size_t pos = 0;
        EXPECT_EQ(platform::next_utf8_character(row.utf8, pos), row.expected);
        EXPECT_EQ(pos, row.end);
    }
}

TEST(Cp1251, TablesConvertEveryEntry)
{
    // Each entry is converted on its own: the empty one stays empty and "№" becomes the single
    // byte 0xB9.
    std::array<std::string_view, 3> const utf8 { "Главная", "", "№ 5" };
    auto const table = platform::cp1251_table(utf8);
    EXPECT_EQ(table[0], "\xC3\xEB\xE0\xE2\xED\xE0\xFF");
    EXPECT_EQ(table[1], "");
    EXPECT_EQ(table[2], "\xB9 5");
}

}
