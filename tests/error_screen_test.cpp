// The error screen a failure that ends the program leaves in its window: the
// message wrapped to the screen in the program's own font, between a title
// and how to close it.

#include "app/error_screen.h"

#include "support/fakes.h"

#include "platform/gfx/bitmap.h"
#include "platform/encoding/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fake font draws every character but the space as a one-pixel bar at the
// cell's second column, `advance` pixels apart.
constexpr int Advance = 6;

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

TEST(WrapText, BreaksAtSpacesAndInsideWordsTooWideForALine)
{
    platform::GlyphFont const font = test::make_fake_font(Advance, 12);
    WrapCase const rows[] = {
        { "FitsOnOneLine", "ab cd", 5 * Advance, { "ab cd" } },
        { "BreaksAtTheLastSpaceThatFits", "ab cd ef", 5 * Advance, { "ab cd", "ef" } },
        { "SpacesRunTogether", "ab   cd", 5 * Advance, { "ab cd" } },
        { "ALineFeedBreaks", "ab\ncd", 10 * Advance, { "ab", "cd" } },
        { "AWordWiderThanALineIsCut", "/a/b/c/d/e", 4 * Advance, { "/a/b", "/c/d", "/e" } },
        { "TheCutWordsEndJoinsWhatFollows", "x /a/b/c/d e", 4 * Advance, { "x", "/a/b", "/c/d", "e" } },
        { "EvenOneCharacterPerLine", "abc", 1, { "a", "b", "c" } },
        { "Nothing", "", 10 * Advance, { "" } },
    };
    for (const WrapCase& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> const lines = wrap_text(row.text, font, row.width);
        EXPECT_EQ(lines, row.lines);
        for (const std::string& line : lines)
            EXPECT_TRUE(line.size() <= 1 || font.text_width(line) <= row.width) << line;
    }
}

// The number of characters drawn: each fake glyph is a bar whose top pixel
// has the background above it.
int drawn_characters(const platform::Bitmap& screen, platform::Pixel background, int left, int right)
{
    int count = 0;
    for (int y = 1; y < screen.height(); ++y)
        for (int x = left; x < right; ++x)
            count += screen.pixel(x, y) != background && screen.pixel(x, y - 1) == background
                && screen.pixel(x - 1, y) == background && screen.pixel(x + 1, y) == background;
    return count;
}

int non_spaces(std::string_view utf8)
{
    int count = 0;
    for (char c : platform::utf8_to_cp1251(utf8))
        count += c != ' ';
    return count;
}

TEST(ErrorScreen, ShowsTheTitleTheWholeMessageAndHowToClose)
{
    platform::GlyphFont const font = test::make_fake_font(Advance, 12);
    platform::Bitmap screen(800, 600);
    std::string const message = "Не найден файл «Cursor.bmp» в папке «/home/читатель/Вельмора/graph/»";
    draw_error_screen(screen, font, message);

    platform::Pixel const background = screen.pixel(0, 0);
    int const title_and_hint = non_spaces("Вельмора не может продолжить работу")
        + non_spaces("Нажмите любую клавишу или щёлкните мышью, чтобы закрыть программу.");
    // The frame's corners are no characters: count inside it.
    EXPECT_EQ(drawn_characters(screen, background, 40, 760), title_and_hint + non_spaces(message));
}

TEST(ErrorScreen, AMessageTooLongForTheScreenIsCutAndMarked)
{
    platform::GlyphFont const font = test::make_fake_font(Advance, 12);
    platform::Bitmap screen(800, 600);
    std::string message;
    for (int i = 0; i < 2000; ++i)
        message += "слово ";
    draw_error_screen(screen, font, message);

    platform::Pixel const background = screen.pixel(0, 0);
    int const drawn = drawn_characters(screen, background, 40, 760);
    EXPECT_GT(drawn, 1000);
    EXPECT_LT(drawn, non_spaces(message));
    // Nothing is drawn outside the frame, which stays on the screen.
    for (int y = 0; y < 600; ++y) {
        for (int x : { 0, 20, 779, 799 })
            ASSERT_EQ(screen.pixel(x, y), background) << x << "," << y;
    }
    for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(screen.pixel(x, 0), background) << x;
        ASSERT_EQ(screen.pixel(x, 599), background) << x;
    }
}

}
