// What a frame shows is what the state says. Most frames repaint only what
// moves (the cursor, the caret, the ticker), so every change of state that the
// reader should see must ask for a full frame; one that forgets is seen only
// when something else happens to ask. Each case here takes a reader's step and
// then compares the frame the program made with a full frame of the same state.

#include "support/form_fixture.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::KeyCode;

class ScreenCurrent : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        test::write_text_file("Search.hl",
            { "Apple s3b0.txt 0", "apricot s3b0.txt 0", "Banana s3b0.txt 0", "Berry s3b0.txt 0",
                "Cherry s3b0.txt 0" });
        load();
    }
    void TearDown() override
    {
        test::remove_text_file("Search.hl");
        FormFixture::TearDown();
    }

    void settle(int x, int y)
    {
        for (int i = 0; i < 40; ++i)
            tick_at(x, y);
    }
    // A key as the event loop delivers it: the key, then its character.
    void key(KeyCode code, char character = 0)
    {
        form->FormKeyDown(code);
        if (character != 0)
            form->FormKeyPress(static_cast<std::uint8_t>(character));
    }
    void type(char character) { key(static_cast<KeyCode>(std::toupper(static_cast<unsigned char>(character))), character); }

    // The number of pixels in which the frame shown differs from a full frame
    // of the same state.
    int stale_pixels()
    {
        auto const pixels = form->Image1.pixels();
        std::vector<platform::Pixel> const shown(pixels.begin(), pixels.end());
        form->NeedsRedraw = true;
        form->BuildImage();
        form->NeedsRedraw = false;
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != pixels[i] ? 1 : 0;
        return differing;
    }

    struct Step {
        const char* what;
        std::function<void()> act;
        int x; // where the pointer rests while the frames after the step run
        int y;
    };
    // Runs the steps in order; after each, two frames with the pointer at rest,
    // and the screen must be current.
    void expect_current(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            tick_at(step.x, step.y);
            tick_at(step.x, step.y);
            EXPECT_EQ(stale_pixels(), 0);
        }
    }
};

TEST_F(ScreenCurrent, TheIndexOverlayShowsEveryKeyAtOnce)
{
    enter(3);
    settle(795, 100);
    expect_current({
        { "the overlay opened", [&] { click_at(113, 570); }, 795, 100 },
        { "a letter typed", [&] { type('b'); }, 795, 100 },
        { "a second letter", [&] { type('e'); }, 795, 100 },
        { "a letter that fits nothing", [&] { type('q'); }, 795, 100 },
        { "Backspace", [&] { key(KeyCode::Back); }, 795, 100 },
        { "Backspace to empty", [&] { key(KeyCode::Back); }, 795, 100 },
        { "Down", [&] { key(KeyCode::Down); }, 795, 100 },
        { "Up", [&] { key(KeyCode::Up); }, 795, 100 },
        { "a click on a row", [&] { click_at(30, 167 + 19 * 2 + 5); }, 795, 100 },
        { "the list-down arrow", [&] { click_at(33, 530); }, 795, 100 },
        { "the list-up arrow", [&] { click_at(33, 500); }, 795, 100 },
        { "Esc", [&] { key(KeyCode::Escape); }, 795, 100 },
    });
}

TEST_F(ScreenCurrent, TheChapterShowsLooksListAndPageAtOnce)
{
    enter(4);
    settle(795, 100);
    expect_current({
        { "hover on the atlas button", [] {}, 150, 570 },
        { "the cursor leaves it", [] {}, 795, 100 },
        { "hover on a row", [] {}, 100, 250 },
        { "a click on that row", [&] { click_at(100, 250); }, 100, 250 },
        { "the cursor leaves the row", [] {}, 795, 100 },
        { "Page Down", [&] { key(KeyCode::PageDown); }, 795, 100 },
        { "Page Up", [&] { key(KeyCode::PageUp); }, 795, 100 },
        { "Down", [&] { key(KeyCode::Down); }, 795, 100 },
        { "Right", [&] { key(KeyCode::Right); }, 795, 100 },
        { "Left", [&] { key(KeyCode::Left); }, 795, 100 },
        { "a click on the next-page arrow", [&] { click_at(735, 577); }, 735, 577 },
        { "a click on the list-down arrow", [&] { click_at(33, 530); }, 33, 530 },
    });
    // The fading rows and buttons settle into a still screen that is current too.
    settle(795, 100);
    EXPECT_EQ(stale_pixels(), 0);
}

TEST_F(ScreenCurrent, TheMenuAtlasAndExitScreenShowTheirLooksAtOnce)
{
    enter(0);
    settle(795, 100);
    expect_current({
        { "hover on the first group's header", [] {}, 120, 200 },
        { "a click on it", [&] { click_at(120, 200); }, 120, 200 },
        { "the cursor leaves it", [] {}, 795, 100 },
    });
    settle(795, 100);
    EXPECT_EQ(stale_pixels(), 0);

    enter(100);
    settle(795, 100);
    expect_current({
        { "hover on the atlas's back arrow", [] {}, 40, 570 },
        { "the cursor leaves it", [] {}, 795, 100 },
    });

    enter(101);
    settle(795, 100);
    expect_current({
        { "hover on No", [] {}, 470, 355 },
        { "the cursor leaves it", [] {}, 795, 100 },
    });
}

}
