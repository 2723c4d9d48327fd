// The body atlas: hit tests of the regions and the back arrow, the highlight
// and the description under the cursor, the description files, and leaving
// for a region's page or back to the chapter.

#include "support/form_fixture.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the atlas found under the cursor, in a failed check's message.
static void PrintTo(const AtlasTarget& target, std::ostream* out)
{
    if (target.back_arrow)
        *out << "the back arrow";
    else if (target.region)
        *out << "region " << *target.region;
    else
        *out << "nothing";
}

namespace {

using content::Look;
using platform::Pixel;

constexpr AtlasTarget Nothing {};
constexpr AtlasTarget BackArrow { .region = std::nullopt, .back_arrow = true };
constexpr AtlasTarget region(int n)
{
    return { .region = n, .back_arrow = false };
}

constexpr std::uint8_t BackArrowMark = 0xD6;

// The highlighted atlas picture: every pixel tells its own x and y.
Pixel coded(int x, int y)
{
    return platform::rgb(static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
        static_cast<std::uint8_t>(0xC0 | ((x >> 8) << 2) | (y >> 8)));
}

// The cursor sheet of the fixture marks its hot spot with the column's number.
Pixel cursor_spot(int column)
{
    return platform::rgb(255, static_cast<std::uint8_t>(column), 0);
}

class Atlas : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        platform::Bitmap highlighted(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                highlighted.set_pixel(x, y, coded(x, y));
        form->slot_image(content::Slot::AtlasFigure) = std::move(highlighted);
        platform::Bitmap arrow(80, 270);
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 80; ++x)
                arrow.set_pixel(x, y,
                    platform::rgb(
                        static_cast<std::uint8_t>(y / 90), static_cast<std::uint8_t>(y % 90), BackArrowMark));
        form->slot_image(content::Slot::AtlasBack) = std::move(arrow);
    }
    // Opens the atlas from chapter `chapter` through its atlas button.
    void open_atlas(int chapter = 3)
    {
        enter(chapter);
        tick_at(795, 100);
        click_at(150, 570);
        tick_at(795, 100);
        ASSERT_EQ(form->CurScene, SceneAtlas);
    }
    Pixel atlas_colour() const { return test::slot_color(5); }
    // The white strokes of description line i (y 505 + 15 i): the first column, or −1.
    int first_white_in_line(int i) const
    {
        for (int x = 0; x < 800; ++x)
            for (int y = 505 + 15 * i; y < 505 + 15 * i + 13; ++y)
                if (back_pixel(x, y) == platform::white_pixel)
                    return x;
        return -1;
    }
    bool white_below_the_lines() const
    {
        for (int y = 580; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (back_pixel(x, y) == platform::white_pixel)
                    return true;
        return false;
    }
};

TEST_F(Atlas, HitTestsUseExclusiveBoundsAndTheLaterRegionWins)
{
    struct Case {
        const char* name;
        int x;
        int y;
        AtlasTarget hit;
        bool hand;
    };
    const Case cases[] = {
        { "region 0, on its left bound", 244, 130, Nothing, false },
        { "region 0, first column", 245, 130, region(0), true },
        { "region 0, last column", 292, 130, region(0), true },
        { "region 0, on its right bound", 293, 130, Nothing, false },
        { "region 0, on its top bound", 260, 117, Nothing, false },
        { "region 0, first line", 260, 118, region(0), true },
        { "between regions 0 and 1", 250, 143, Nothing, false },
        { "region 1 beside region 47", 263, 150, region(1), true },
        { "region 47 over region 1", 270, 150, region(47), true },
        { "region 48 over region 4", 280, 200, region(48), true },
        { "region 49 over region 23", 610, 160, region(49), true },
        { "region 50 over region 26", 610, 270, region(50), true },
        { "region 25", 606, 200, region(25), true },
        { "region 46, last corner", 696, 464, region(46), true },
        { "bare background", 100, 100, Nothing, false },
        { "back arrow, middle", 40, 495, BackArrow, false },
        { "back arrow, near its tip", 8, 495, BackArrow, false },
        { "back arrow, left of its tip", 7, 495, Nothing, false },
        { "back arrow, on its base", 77, 495, Nothing, false },
        { "back arrow, top corner", 76, 461, BackArrow, false },
    };
    open_atlas();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        tick_at(row.x, row.y);
        EXPECT_EQ(form->AtlasHit, row.hit);
        EXPECT_EQ(form->HitFound, row.hit != Nothing);
        EXPECT_EQ(form->CursorColumn, row.hand ? 2 : 0);
        EXPECT_EQ(back_pixel(row.x, row.y), cursor_spot(row.hand ? 2 : 0));
        // Hovering leaves the scene alone.
        EXPECT_EQ(form->NextScene, SceneAtlas);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
    }
}

TEST_F(Atlas, TheSmallRegionOverALargerOneShowsItsOwnPictureAndText)
{
    write_page("atlas47.inf", { "Насморк", "второй" });
    write_page("atlas1.inf", { "Лицо" });
    write_page("s15b2.txt", { "насморк 0", "насморк 1" });
    form->LoadAtlasInfo();
    open_atlas();
    tick_at(270, 150);
    // The small picture of region 47 comes from 0, 0 to 12, 15 of the highlighted atlas.
    EXPECT_EQ(back_pixel(263, 143), coded(0, 0));
    EXPECT_EQ(back_pixel(274, 157), coded(11, 14));
    EXPECT_EQ(back_pixel(262, 143), atlas_colour());
    // Region 1 is not highlighted.
    EXPECT_EQ(back_pixel(250, 150), atlas_colour());
    EXPECT_NE(first_white_in_line(0), -1);
    EXPECT_NE(first_white_in_line(1), -1);
    EXPECT_EQ(first_white_in_line(2), -1);

    click_at(270, 150);
    EXPECT_EQ(form->NextScene, 15);
    EXPECT_EQ(form->LinkAction, LinkKind::Page);
    EXPECT_EQ(form->LinkTarget, "s15b2.txt");
    EXPECT_EQ(form->LinkLine, 0);
    EXPECT_EQ(form->CurTopic, 2);
    tick_at(400, 300);
    EXPECT_EQ(form->CurScene, 15);
    EXPECT_EQ(form->CurTopic, 2);
    EXPECT_EQ(form->CurPage, 0);
    EXPECT_EQ(form->PageLines[1], cp("насморк 1"));
    EXPECT_EQ(form->TopicSlide, -5);
}

TEST_F(Atlas, ARegionLightsUpWithItsTextAndGoesOutWhenLeft)
{
    write_page("atlas0.inf", { "Голова" });
    form->LoadAtlasInfo();
    open_atlas();
    tick_at(260, 130);
    EXPECT_EQ(back_pixel(244, 117), coded(244, 117));
    EXPECT_EQ(back_pixel(292, 142), coded(292, 142));
    EXPECT_EQ(back_pixel(243, 130), atlas_colour());
    EXPECT_EQ(back_pixel(260, 143), atlas_colour());
    EXPECT_NE(first_white_in_line(0), -1);
    // The line lies exactly where it is written: centred on x 450, at y 505.
    platform::Bitmap expected(800, 600, atlas_colour());
    std::string const line = cp("Голова");
    form->Text3D(expected, 450 - form->Image1.canvas().font->text_width(line) / 2, 505, line, 0xFFFFFF, 780);
    int differing = 0;
    for (int y = 495; y < 530; ++y)
        for (int x = 300; x < 600; ++x)
            differing += back_pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);

    tick_at(100, 100);
    EXPECT_EQ(form->AtlasHit, Nothing);
    EXPECT_EQ(back_pixel(244, 117), atlas_colour());
    EXPECT_EQ(back_pixel(292, 142), atlas_colour());
    EXPECT_EQ(first_white_in_line(0), -1);
}

TEST_F(Atlas, DescriptionFilesGiveUpToFiveLines)
{
    std::vector<std::string> const seven
        = { "Тест", "Длинная строка текста", "третья", "четвёртая", "пятая", "шестая", "седьмая" };
    write_page("atlas5.inf", seven);
    write_page("atlas6.inf", { "одна", "две" });
    write_page("atlas59.inf", { "за последним регионом" });
    test::remove_text_file("atlas7.inf");
    form->LoadAtlasInfo();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form->AtlasInfo[5][static_cast<std::size_t>(i)], cp(seven[static_cast<std::size_t>(i)]))
            << i;
    EXPECT_EQ(form->AtlasInfo[6][0], cp("одна"));
    EXPECT_EQ(form->AtlasInfo[6][1], cp("две"));
    EXPECT_TRUE(form->AtlasInfo[6][2].empty());
    EXPECT_TRUE(form->AtlasInfo[6][4].empty());
    EXPECT_EQ(form->AtlasInfo[59][0], cp("за последним регионом"));
    for (const std::string& line : form->AtlasInfo[7])
        EXPECT_TRUE(line.empty());

    open_atlas();
    tick_at(270, 240); // region 5
    ASSERT_EQ(form->AtlasHit, region(5));
    // Five lines, each centred on x 450 (glyphs 6 pixels wide, the stroke 2 in).
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        int const width = 6 * static_cast<int>(cp(seven[static_cast<std::size_t>(i)]).size());
        EXPECT_EQ(first_white_in_line(i), 450 - width / 2 + 2);
    }
    EXPECT_FALSE(white_below_the_lines());

    tick_at(300, 280); // region 6
    ASSERT_EQ(form->AtlasHit, region(6));
    EXPECT_NE(first_white_in_line(0), -1);
    EXPECT_NE(first_white_in_line(1), -1);
    EXPECT_EQ(first_white_in_line(2), -1);

    tick_at(230, 320); // region 7: no file, highlighted without text
    ASSERT_EQ(form->AtlasHit, region(7));
    EXPECT_EQ(back_pixel(240, 330), coded(240, 330));
    EXPECT_EQ(first_white_in_line(0), -1);
}

TEST_F(Atlas, TheBackArrowLightsPressesAndReturnsToTheChapterAfresh)
{
    write_page("s3b0.txt", { "первая" });
    write_page("s3b2.txt", { "третья" });
    enter(3);
    tick_at(795, 100);
    click_at(100, 243); // sub-topic 2
    ASSERT_EQ(form->CurTopic, 2);
    click_at(150, 570);
    tick_at(795, 100);
    ASSERT_EQ(form->CurScene, SceneAtlas);

    tick_at(40, 495);
    EXPECT_EQ(form->AtlasBackState, Look::Lit);
    EXPECT_EQ(back_pixel(20, 460), platform::rgb(1, 7, BackArrowMark));
    form->PaintBox1MouseDown(platform::Button::Left, 40, 495);
    form->Timer1Timer();
    EXPECT_EQ(back_pixel(20, 460), platform::rgb(2, 7, BackArrowMark));
    form->PaintBox1MouseUp(platform::Button::Left);
    // Leaving the arrow: it falls back one step a frame.
    tick_at(100, 100);
    EXPECT_EQ(form->AtlasBackState, Look::Idle);
    EXPECT_EQ(back_pixel(20, 460), atlas_colour());

    click_at(40, 495);
    EXPECT_EQ(form->AtlasHit, BackArrow);
    EXPECT_EQ(form->AtlasBackState, Look::Pressed);
    EXPECT_EQ(form->NextScene, 3);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
    tick_at(795, 100);
    EXPECT_EQ(form->CurScene, 3);
    EXPECT_EQ(form->CurTopic, 0);
    EXPECT_EQ(form->PageLines[0], cp("первая"));
    EXPECT_EQ(form->TopicSlide, 178);
}

}
