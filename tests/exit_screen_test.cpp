// The exit screen: the frozen picture it is drawn over, its two buttons'
// bounds and looks, Yes closing the window and No going back.

#include "support/form_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using content::Look;
using platform::KeyCode;
using platform::Pixel;

constexpr std::uint8_t YesMark = 0xE3;
constexpr std::uint8_t NoMark = 0xE4;

// Two bands stacked downwards; each pixel tells its band and line.
platform::Bitmap bands(int height, std::uint8_t mark)
{
    platform::Bitmap sheet(85, 2 * height);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < 85; ++x)
            sheet.set_pixel(x, y,
                platform::rgb(
                    static_cast<std::uint8_t>(y / height), static_cast<std::uint8_t>(y % height), mark));
    return sheet;
}

class ExitScreen : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        form->slot_image(content::Slot::YesButton) = bands(51, YesMark);
        form->slot_image(content::Slot::NoButton) = bands(49, NoMark);
    }
    void open_from_chapter(int chapter)
    {
        enter(chapter);
        tick_at(795, 100);
        click_at(490, 20);
        tick_at(795, 100);
        ASSERT_EQ(form->CurScene, SceneExit);
        ASSERT_EQ(form->ReturnScene, chapter);
    }
    // The look drawn at the Yes place (291, 332) or −1 when only the panel shows.
    int yes_band() const { return band_at(295, 335, YesMark); }
    int no_band() const { return band_at(426, 335, NoMark); }
    int band_at(int x, int y, std::uint8_t mark) const
    {
        Pixel const p = back_pixel(x, y);
        if ((p & 0xFF) != mark)
            return -1;
        return static_cast<int>(p >> 16);
    }
};

TEST_F(ExitScreen, ButtonsAnswerInsideTheirExclusiveBounds)
{
    struct Case {
        const char* name;
        int x;
        int y;
        std::optional<ExitButton> hit;
    };
    constexpr auto Yes = ExitButton::Yes;
    constexpr auto No = ExitButton::No;
    const Case cases[] = {
        { "Yes, on its left bound", 299, 350, std::nullopt },
        { "Yes, first column", 300, 350, Yes },
        { "Yes, last column", 370, 350, Yes },
        { "Yes, on its right bound", 371, 350, std::nullopt },
        { "Yes, on its top bound", 330, 338, std::nullopt },
        { "Yes, first line", 330, 339, Yes },
        { "Yes, last line", 330, 375, Yes },
        { "Yes, on its bottom bound", 330, 376, std::nullopt },
        { "No, on its left bound", 431, 350, std::nullopt },
        { "No, first column", 432, 350, No },
        { "No, last column", 503, 350, No },
        { "No, on its right bound", 504, 350, std::nullopt },
        { "between the buttons", 400, 350, std::nullopt },
    };
    open_from_chapter(3);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        form->YesState = Look::Idle;
        form->NoState = Look::Idle;
        tick_at(row.x, row.y);
        EXPECT_EQ(form->ExitButtonHit, row.hit);
        EXPECT_EQ(form->YesState, row.hit == Yes ? Look::Lit : Look::Idle);
        EXPECT_EQ(form->NoState, row.hit == No ? Look::Lit : Look::Idle);
        EXPECT_EQ(form->CursorColumn, 0);
        EXPECT_EQ(form->NextScene, SceneExit);
    }
    EXPECT_EQ(window.closes, 0);
}

TEST_F(ExitScreen, MovingFromYesToNoLightsNoAtOnceWhileYesFallsBack)
{
    open_from_chapter(3);
    form->YesState = Look::Pressed;
    tick_at(460, 350);
    EXPECT_EQ(form->NoState, Look::Lit);
    EXPECT_EQ(form->YesState, Look::Lit);
    EXPECT_EQ(no_band(), 0);
    EXPECT_EQ(yes_band(), 0);
    tick_at(460, 350);
    EXPECT_EQ(form->NoState, Look::Lit);
    EXPECT_EQ(form->YesState, Look::Idle);
    EXPECT_EQ(no_band(), 0);
    EXPECT_EQ(yes_band(), -1);
    EXPECT_EQ(back_pixel(295, 335), test::slot_color(42));
}

TEST_F(ExitScreen, AHeldButtonShowsItsPressedBand)
{
    open_from_chapter(3);
    for (platform::Point at : { platform::Point { 330, 350 }, platform::Point { 460, 350 } }) {
        SCOPED_TRACE(at.x);
        pointer.at = at;
        form->PaintBox1MouseDown(platform::Button::Left, at.x, at.y);
        form->Timer1Timer();
        EXPECT_EQ(at.x < 400 ? yes_band() : no_band(), 1);
        form->PaintBox1MouseUp(platform::Button::Left);
        tick_at(at.x, at.y);
        EXPECT_EQ(at.x < 400 ? yes_band() : no_band(), 0);
    }
    EXPECT_EQ(window.closes, 0);
    EXPECT_EQ(form->CurScene, SceneExit);
}

TEST_F(ExitScreen, YesClosesTheWindow)
{
    open_from_chapter(3);
    click_at(330, 350);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(form->YesState, Look::Pressed);
    EXPECT_EQ(form->ExitButtonHit, ExitButton::Yes);
}

TEST_F(ExitScreen, NoReturnsToTheChapterAtItsFirstTopic)
{
    write_page("s7b0.txt", { "первая" });
    write_page("s7b3.txt", { "четвёртая" });
    enter(7);
    tick_at(795, 100);
    click_at(100, 293); // sub-topic 3
    ASSERT_EQ(form->CurTopic, 3);
    click_at(490, 20);
    tick_at(795, 100);
    ASSERT_EQ(form->CurScene, SceneExit);

    click_at(460, 350);
    EXPECT_EQ(form->NoState, Look::Pressed);
    EXPECT_EQ(form->NextScene, 7);
    tick_at(795, 100);
    EXPECT_EQ(form->CurScene, 7);
    EXPECT_EQ(form->CurTopic, 0);
    EXPECT_EQ(form->PageLines[0], cp("первая"));
    EXPECT_EQ(form->TopicSlide, 178);
    EXPECT_EQ(window.closes, 0);
}

TEST_F(ExitScreen, TheFrozenPictureLosesThePressedExitButton)
{
    struct Case {
        const char* name;
        int chapter; // 0: from the main menu
        platform::Point exit_button;
        Pixel repaired_from;
    };
    const Case cases[] = {
        { "from the main menu", 0, { 700, 550 }, test::slot_color(1) },
        { "from a chapter", 3, { 490, 20 }, test::slot_color(2) },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        enter(row.chapter);
        tick_at(795, 100);
        click_at(row.exit_button.x, row.exit_button.y);
        Pixel const frozen_elsewhere = back_pixel(176, 140);
        tick_at(400, 300);
        ASSERT_EQ(form->CurScene, SceneExit);
        EXPECT_EQ(form->ReturnScene, row.chapter);
        // The button, and the cursor that pressed it, are gone from the picture.
        EXPECT_EQ(back_pixel(row.exit_button.x, row.exit_button.y), row.repaired_from);
        EXPECT_EQ(back_pixel(row.exit_button.x + 2, row.exit_button.y + 2), row.repaired_from);
        // Elsewhere it is the screen as it was.
        EXPECT_EQ(back_pixel(176, 140), frozen_elsewhere);
        // The panel is centred: 360×200 at 220, 200.
        EXPECT_EQ(back_pixel(220, 200), test::slot_color(42));
        EXPECT_EQ(back_pixel(579, 399), test::slot_color(42));
        EXPECT_NE(back_pixel(219, 200), test::slot_color(42));
        EXPECT_NE(back_pixel(580, 399), test::slot_color(42));
        form->FormKeyDown(KeyCode::Escape);
        EXPECT_EQ(form->CurScene, row.chapter);
    }
}

}
