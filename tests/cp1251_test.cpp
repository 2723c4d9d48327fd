#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, RoundTripsRussianText)
{
    std::string const utf8 = "Страница Ёё №";
    std::string const cp = platform::utf8_to_cp1251(utf8);
    ASSERT_EQ(cp.size(), 13u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xD1);
    EXPECT_EQ(static_cast<unsigned char>(cp[9]), 0xA8);
    EXPECT_EQ(platform::cp1251_to_utf8(cp), utf8);
}

TEST(Cp1251, DropsWhatItCannotHold)
{
    EXPECT_EQ(platform::utf8_to_cp1251("a→b"), "ab");
    EXPECT_FALSE(platform::utf8_to_cp1251_exact("a→b").has_value());
    EXPECT_EQ(platform::utf8_to_cp1251_exact("аб").value().size(), 2u);
}

TEST(Cp1251, EveryAssignedByteRoundTrips)
{
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        std::string const one(1, static_cast<char>(byte));
        std::string const utf8 = platform::cp1251_to_utf8(one);
        if (byte == 0x98) {
            // The one byte the code page leaves unassigned has no character.
            EXPECT_EQ(platform::cp1251_to_unicode(0x98), U'\0');
            EXPECT_EQ(utf8, "");
            continue;
        }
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
        { "NulKept", std::string("a\0b", 3), std::string("a\0b", 3) },
        { "Empty", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::utf8_to_cp1251(row.utf8), row.expected);
        EXPECT_EQ(platform::utf8_to_cp1251_exact(row.utf8).has_value(), row.utf8 == row.expected);
    }
}

TEST(Cp1251, TablesConvertEveryEntry)
{
    std::array<std::string_view, 3> const utf8 { "Главная", "", "№ 5" };
    auto const table = platform::cp1251_table(utf8);
    EXPECT_EQ(table[0], "\xC3\xEB\xE0\xE2\xED\xE0\xFF");
    EXPECT_EQ(table[1], "");
    EXPECT_EQ(table[2], "\xB9 5");
}

}
