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

}
