// What the program writes to a terminal is in the character set of the
// user's locale.

#include "platform/console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Sets the character-set part of the locale for one test, and puts it back.
class ConsoleLocale : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_CTYPE, m_saved.c_str()); }
    bool use(const char* locale) { return std::setlocale(LC_CTYPE, locale) != nullptr; }

private:
    std::string m_saved = std::setlocale(LC_CTYPE, nullptr);
};

TEST_F(ConsoleLocale, ARussianEightBitLocaleGetsItsOwnCharacterSet)
{
    if (!use("ru_RU.KOI8-R"))
        GTEST_SKIP() << "no ru_RU.KOI8-R locale (scripts/install-deps.sh makes it)";
    // "Вельмора" in KOI8-R; the guillemets have stand-ins; a character KOI8-R
    // lacks, and broken UTF-8, become one question mark each.
    EXPECT_EQ(platform::to_console_encoding("Вельмора"), "\xf7\xc5\xcc\xd8\xcd\xcf\xd2\xc1");
    EXPECT_EQ(platform::to_console_encoding("«a»"), "<<a>>");
    EXPECT_EQ(platform::to_console_encoding("a\xe2\x82" "b\xff" "c"), "a?b?c");
    EXPECT_EQ(platform::to_console_encoding("\xe4\xb8\xad"), "?");
}

TEST_F(ConsoleLocale, UnicodeAndTheCLocaleGetTheTextAsItIs)
{
    std::string const text = "Не найден файл «Cursor.bmp»";
    ASSERT_TRUE(use("C"));
    EXPECT_EQ(platform::to_console_encoding(text), text);
    if (use("C.UTF-8") || use("ru_RU.UTF-8")) {
        EXPECT_EQ(platform::to_console_encoding(text), text);
    }
}

}
