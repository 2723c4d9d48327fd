// The control strip of the picture and video views: what each button does,
// the seek bar's position for a cursor x, the knob, the held buttons and the
// click that is skipped after a clip starts.

#include "support/form_fixture.h"

#include "platform/gfx/bmp.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::Pixel;
using platform::PlayerMode;
using Commands = std::vector<std::string>;

// The exact colour of the seek track and of the knob's outline; knob_left and the knob tests
// compare back-buffer pixels against it for equality.
constexpr Pixel Grey = 0x808080;
// The blue byte stamped into every pixel of each sheet, so a pixel read back shows which slot
// image was drawn there.
constexpr std::uint8_t BackMark = 0xB1;
constexpr std::uint8_t StepBackMark = 0xB6;

// A picture of three 40×40 cells side by side; each pixel tells its cell and column.
platform::Bitmap strip_cells(std::uint8_t mark)
{
    // Red holds the cell (x / 40), green the column inside it (x % 40), blue the mark; e.g. x = 82
    // gives red 2 and green 2, which cell_pixel(2, 2, mark) reproduces.
    platform::Bitmap sheet(120, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            sheet.set_pixel(x, y,
                platform::rgb(static_cast<std::uint8_t>(x / 40), static_cast<std::uint8_t>(x % 40), mark));
    return sheet;
}

// Rebuilds the colour strip_cells stores, so tests can say which cell and column of which sheet
// they expect at a screen spot.
Pixel cell_pixel(int cell, int column, std::uint8_t mark)
{
    return platform::rgb(static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(column), mark);
}

// Scene 3 with a one-line page file, plus recognisable strip sheets; open_picture and open_clip
// then follow a link from there, and TearDown removes everything they wrote.
class ControlStrip : public test::FormFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first so that `form` exists before load() and the slot images.
        FormFixture::SetUp();
        load();
        form->slot_image(content::Slot::StripBack) = strip_cells(BackMark);
        form->slot_image(content::Slot::StripStepBack) = strip_cells(StepBackMark);
        // Scene 3's page file, which TearDown removes again.
        test::write_text_file("s3b0.txt", { "страница" });
        enter(3);
        tick_at(795, 100);
        tick_at(795, 100);
    }
    void TearDown() override
    {
        test::remove_text_file("s3b0.txt");
        // Holds the picture file and the clip folder; remove_all also takes the folder's clip with
        // it.
        for (const fs::path& path : m_other_files)
            fs::remove_all(path);
        FormFixture::TearDown();
    }

    void open_picture()
    {
        // A one-colour 40×30 BMP written into the data folder's graph directory for the link to
        // name.
        fs::path const path = fs::path(test::data_folder()) / "graph" / "strip-picture.bmp";
        auto const bytes = platform::encode_bmp(platform::Bitmap(40, 30, platform::rgb(1, 2, 3)));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        m_other_files.push_back(path);
        form->LinkAction = LinkKind::Picture;
        form->LinkTarget = "strip-picture.bmp";
        // Ticking with a link set follows it. An ASSERT in this void helper returns only from the
        // helper, so the calling test goes on.
        tick_at(795, 100);
        ASSERT_EQ(form->ViewMode, View::Picture);
    }
    // Opens a clip of `length` frames, playing. With `released`, the press that
    // chose it has been let go, so the next click counts.
    void open_clip(int length = 1000, bool released = true)
    {
        // The process id keeps folders of test runs in parallel processes apart.
        std::string name = "velmora-tc-strip-";
        name += std::to_string(getpid());
        fs::path const folder = fs::temp_directory_path() / name;
        fs::create_directories(folder);
        // The file holds only "RIFF"; the frame count the view sees comes from media.len below.
        std::ofstream(folder / "clip.avi") << "RIFF";
        m_other_files.push_back(folder);
        form->VideoDir = folder.string() + "/";
        media.len = length;
        form->LinkAction = LinkKind::Video;
        form->LinkTarget = "clip.avi";
        tick_at(795, 100);
        ASSERT_EQ(form->ViewMode, View::Video);
        // Without this release SkipNextClick stays set, which
        // TheClickOfThePressThatStartedAClipIsSkipped relies on.
        if (released)
            form->PaintBox1MouseUp(platform::Button::Left);
        // In its first frames the view still copies the page surface over the strip.
        for (int i = 0; i < 4; ++i)
            tick_at(460, 500);
        // Dropped so a test sees only the commands its own click sends.
        media.commands.clear();
    }
    // The knob's left edge K, read from the back buffer: its left side is grey
    // from K − 1 to K + 1, its inside has the backdrop colour (y 457 lies above
    // the track and above the cursor's spot).
    int knob_left() const
    {
        Pixel const backdrop = platform::to_pixel(form->BackdropColor);
        // The first grey pixel followed by a backdrop one is K + 1, so x − 1 is returned; for a
        // knob at 490, x = 491 matches and 490 comes back.
        for (int x = 375; x < 620; ++x)
            if (back_pixel(x, 457) == Grey && back_pixel(x + 1, 457) == backdrop)
                return x - 1;
        // No knob found; every case expects a position, so this shows up as a mismatch.
        return -1;
    }

    std::vector<fs::path> m_other_files;
};

TEST_F(ControlStrip, ThePictureViewHasOnlyItsBackButton)
{
    open_picture();
    // Cell 1 is the hovered look; x 377 is column 2 of a button whose left edge is 375.
    tick_at(395, 500);
    EXPECT_EQ(form->StripHover, StripButton::Back);
    EXPECT_EQ(form->PageBitmap.pixel(160, 350), cell_pixel(1, 2, BackMark));
    EXPECT_EQ(back_pixel(377, 483), cell_pixel(1, 2, BackMark));
    tick_at(475, 500);
    EXPECT_EQ(form->StripHover, std::nullopt);
    // Off the button the sheet's cell 0 is drawn again.
    EXPECT_EQ(form->PageBitmap.pixel(160, 350), cell_pixel(0, 2, BackMark));

    // Where the video view has its other buttons, nothing answers.
    for (int x : { 435, 475, 515, 555, 595 }) {
        SCOPED_TRACE(x);
        click_at(x, 500);
        EXPECT_EQ(form->ViewMode, View::Picture);
        EXPECT_EQ(form->StripHover, std::nullopt);
        EXPECT_TRUE(form->CursorLocked);
    }
    click_at(490, 460); // no seek bar either
    EXPECT_EQ(form->ViewMode, View::Picture);
    EXPECT_TRUE(media.commands.empty());

    // Back leaves the picture, unlocks the cursor and forgets the link.
    click_at(395, 500);
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_FALSE(form->CursorLocked);
    EXPECT_FALSE(form->CursorLockedPrev);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
}

struct ButtonCase {
    const char* name;
    int x;
    bool commands_fail;
    Commands commands;
    StripButton strip_hover;
    View view_mode;
};

// Lets gtest print a row by its name.
void PrintTo(const ButtonCase& row, std::ostream* out)
{
    *out << row.name;
}

class VideoButtons : public ControlStrip, public ::testing::WithParamInterface<ButtonCase> { };

TEST_P(VideoButtons, AClickGivesThePlayerItsCommands)
{
    const ButtonCase& row = GetParam();
    open_clip();
    media.fail_commands = row.commands_fail;
    click_at(row.x, 500);
    EXPECT_EQ(media.commands, row.commands);
    EXPECT_EQ(form->StripHover, row.strip_hover);
    EXPECT_EQ(form->ViewMode, row.view_mode);
    // The cursor stays locked exactly while the video view stays open.
    EXPECT_EQ(form->CursorLocked, row.view_mode == View::Video);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
}

// With a failing player, stop ends after "pause" and step forward after "stop", while back still
// sends both commands and returns to the page.
const ButtonCase button_cases[] = {
    { "back", 395, false, { "stop", "close" }, StripButton::Back, View::Page },
    { "step_back", 435, false, { "stop", "back" }, StripButton::StepBack, View::Video },
    { "play", 475, false, { "play" }, StripButton::Play, View::Video },
    { "pause", 515, false, { "pause" }, StripButton::Pause, View::Video },
    { "stop", 555, false, { "pause", "stop", "seek 0" }, StripButton::Stop, View::Video },
    { "step_forward", 595, false, { "stop", "step" }, StripButton::StepForward, View::Video },
    { "stop_when_the_player_fails", 555, true, { "pause" }, StripButton::Stop, View::Video },
    { "step_forward_when_the_player_fails", 595, true, { "stop" }, StripButton::StepForward, View::Video },
    { "back_when_the_player_fails", 395, true, { "stop", "close" }, StripButton::Back, View::Page },
};

// Each row's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(ControlStrip, VideoButtons, ::testing::ValuesIn(button_cases),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(ControlStrip, TheClickOfThePressThatStartedAClipIsSkipped)
{
    open_clip(1000, false);
    ASSERT_TRUE(form->SkipNextClick);
    // Swallowed: no command, and the flag is cleared so the next click counts.
    click_at(475, 500);
    EXPECT_TRUE(media.commands.empty());
    EXPECT_FALSE(form->SkipNextClick);
    click_at(475, 500);
    EXPECT_EQ(media.commands, Commands { "play" });
}

struct SeekCase {
    const char* name;
    int length;
    PlayerMode mode;
    int x;
    Commands commands;
    PlayerMode mode_after;
};

void PrintTo(const SeekCase& row, std::ostream* out)
{
    *out << row.name;
}

class SeekBar : public ControlStrip, public ::testing::WithParamInterface<SeekCase> { };

TEST_P(SeekBar, AClickSeeksToThePositionOfTheCursor)
{
    const SeekCase& row = GetParam();
    open_clip(row.length);
    media.mode_now = row.mode;
    // Set apart from any seek target, so SeekPos must be read back from the player after the seek.
    media.pos = 7;
    click_at(row.x, 460);
    EXPECT_EQ(media.commands, row.commands);
    EXPECT_EQ(media.mode_now, row.mode_after);
    EXPECT_EQ(form->SeekPos, media.pos);
    EXPECT_EQ(form->ViewMode, View::Video);
}

// The rows fit seek = (x − 375) × length / 230, rounded half to even. For x 490 and length 1000,
// 115 × 1000 / 230 = 500; for x 380 and length 23, 0.5 rounds to 0. Points past 605 are not
// clamped: 614 gives 1039. A playing clip plays on; a paused one ends stopped.
const SeekCase seek_cases[] = {
    { "playing_plays_on", 1000, PlayerMode::Playing, 490, { "pause", "stop", "seek 500", "play" },
        PlayerMode::Playing },
    { "paused_stays_stopped", 1000, PlayerMode::Paused, 490, { "pause", "stop", "seek 500" },
        PlayerMode::Stopped },
    { "stopped_stays_stopped", 1000, PlayerMode::Stopped, 490, { "pause", "stop", "seek 500" },
        PlayerMode::Stopped },
    { "first_column", 1000, PlayerMode::Stopped, 376, { "pause", "stop", "seek 4" }, PlayerMode::Stopped },
    { "beyond_the_end_at_606", 1000, PlayerMode::Stopped, 606, { "pause", "stop", "seek 1004" },
        PlayerMode::Stopped },
    { "beyond_the_end_at_614", 1000, PlayerMode::Stopped, 614, { "pause", "stop", "seek 1039" },
        PlayerMode::Stopped },
    { "half_rounds_down_to_even", 23, PlayerMode::Stopped, 380, { "pause", "stop", "seek 0" },
        PlayerMode::Stopped },
    { "half_rounds_up_to_even", 23, PlayerMode::Stopped, 390, { "pause", "stop", "seek 2" },
        PlayerMode::Stopped },
    { "empty_clip", 0, PlayerMode::Stopped, 490, { "pause", "stop", "seek 0" }, PlayerMode::Stopped },
};

INSTANTIATE_TEST_SUITE_P(ControlStrip, SeekBar, ::testing::ValuesIn(seek_cases),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(ControlStrip, TheKnobShowsThePosition)
{
    struct Case {
        const char* name;
        int length;
        int position;
        int knob;
    };
    // The knob's left edge is 375 + position × 230 / length, so 500 of 1000 puts it at 490; an
    // empty clip keeps it at 375.
    const Case cases[] = {
        { "start", 1000, 0, 375 },
        { "middle", 1000, 500, 490 },
        { "end", 1000, 1000, 605 },
        { "empty clip", 0, 0, 375 },
    };
    open_clip();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        media.len = row.length;
        media.pos = row.position;
        // Makes the tick redraw the strip from the new length and position.
        form->MediaChanged = true;
        tick_at(460, 500);
        EXPECT_EQ(form->SeekPos, row.position);
        EXPECT_EQ(knob_left(), row.knob);
        // Filled with the backdrop colour, on the grey track.
        EXPECT_EQ(back_pixel(row.knob + 5, 460), platform::to_pixel(form->BackdropColor));
        // At the start, four pixels left of the knob lie outside the track.
        if (row.knob > 380) {
            EXPECT_EQ(back_pixel(row.knob - 4, 460), Grey);
        }
        // The knob's top edge at y 455 is grey up to K + 10 and not at K + 12.
        EXPECT_EQ(back_pixel(row.knob + 10, 455), Grey);
        EXPECT_NE(back_pixel(row.knob + 12, 455), Grey);
    }
}

// The strip lies on three pieces of the backdrop around its buttons, each
// from the backdrop's top-left: they reach the strip's edges, 375 to 655
// across and 440 to 542 down.
TEST_F(ControlStrip, TheStripsBackdropFillsItsPlace)
{
    // Each pixel of the 556×409 backdrop gets its own colour: x's low byte, y's low byte, and 0x40
    // with x's high bits; e.g. (279, 39) gives 23, 39, 0x41.
    auto coded = [](int x, int y) {
        return platform::rgb(static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
            static_cast<std::uint8_t>(0x40 | (x >> 8)));
    };
    platform::Bitmap backdrop(556, 409);
    for (int y = 0; y < 409; ++y)
        for (int x = 0; x < 556; ++x)
            backdrop.set_pixel(x, y, coded(x, y));
    // Installed before the clip opens so the strip is drawn over this backdrop.
    form->slot_image(content::Slot::Backdrop) = std::move(backdrop);
    open_clip();
    form->MediaChanged = true;
    tick_at(460, 500);
    struct Spot {
        int x, y; // on the screen
        int from_x, from_y; // in the backdrop
    };
    // Each pair is a piece's top-left and bottom-right: 280×40 above, 40×40 to the right, 280×22
    // below, every piece starting at the backdrop's (0, 0).
    const Spot spots[] = {
        { 375, 440, 0, 0 }, { 654, 479, 279, 39 }, // above the buttons
        { 615, 480, 0, 0 }, { 654, 519, 39, 39 }, // right of them
        { 375, 520, 0, 0 }, { 654, 541, 279, 21 }, // below them
    };
    for (const Spot& at : spots)
        EXPECT_EQ(back_pixel(at.x, at.y), coded(at.from_x, at.from_y)) << at.x << "," << at.y;
}

// Every tenth frame of a playing clip the knob moves on: a patch of the
// backdrop covers the whole of its old place before it is drawn at the new one.
TEST_F(ControlStrip, TheKnobsOldPlaceIsCoveredWhenItMoves)
{
    open_clip();
    media.pos = 0;
    form->MediaChanged = true;
    tick_at(460, 500);
    ASSERT_EQ(knob_left(), 375);
    media.pos = 500;
    // At most ten ticks, enough for the tenth-frame redraw to move the knob.
    for (int i = 0; i < 10 && knob_left() != 490; ++i)
        tick_at(460, 500);
    ASSERT_EQ(knob_left(), 490);
    // The old knob's frame, above and below the track, shows only the backdrop.
    Pixel const backdrop = test::slot_color(15);
    for (int y = 452; y < 469; ++y) {
        for (int x = 372; x < 389; ++x) {
            // Rows 458 to 462 are the track, which stays grey under the old knob.
            if (y >= 458 && y <= 462)
                continue;
            EXPECT_NE(back_pixel(x, y), Grey) << x << "," << y;
        }
    }
    EXPECT_EQ(back_pixel(380, 455), backdrop);
}

TEST_F(ControlStrip, DraggingMovesTheKnobAndTheReleaseSeeks)
{
    open_clip();
    // Timer ticks read this pointer position, so it must match the pressed spot.
    pointer.at = { 490, 460 };
    form->PaintBox1MouseDown(platform::Button::Left, 490, 460);
    for (int i = 0; i < 3; ++i) {
        form->Timer1Timer();
        // While held, the knob follows the cursor without telling the player anything.
        EXPECT_EQ(form->SeekPos, 500);
        EXPECT_EQ(knob_left(), 490);
    }
    EXPECT_TRUE(media.commands.empty());
    EXPECT_EQ(media.pos, 0);
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    // The clip was playing, so the seek on release ends with "play".
    EXPECT_EQ(media.commands, (Commands { "pause", "stop", "seek 500", "play" }));
}

TEST_F(ControlStrip, AHeldStepButtonLooksActiveAndStepsOnceOnRelease)
{
    open_clip();
    tick_at(435, 500);
    EXPECT_EQ(form->StripHover, StripButton::StepBack);
    // Forces a redraw so the back buffer shows the hovered cell, column 5 of a button whose left
    // edge is 415.
    form->MediaChanged = true;
    tick_at(435, 500);
    EXPECT_EQ(back_pixel(420, 485), cell_pixel(1, 5, StepBackMark));

    form->PaintBox1MouseDown(platform::Button::Left, 435, 500);
    for (int i = 0; i < 3; ++i) {
        form->Timer1Timer();
        // While held, cell 2 is drawn, and no command goes out until release.
        EXPECT_EQ(back_pixel(420, 485), cell_pixel(2, 5, StepBackMark));
    }
    EXPECT_TRUE(media.commands.empty());
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_EQ(media.commands, (Commands { "stop", "back" }));
}

}
