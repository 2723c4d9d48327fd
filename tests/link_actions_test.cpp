// Link actions: page links by line, pictures stretched into their frame,
// clips opened on the player, links that open nothing, the return to the page
// text, ending a clip, and the loop of a clip that has played to its end.

#include "support/form_fixture.h"
#include "support/text_lines.h"

#include "platform/gfx/bmp.h"
#include "reader/reader_layout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::Pixel;

// Pointer position for frames in which nothing should be hit; `run_link` and `SetUp` tick here so
// that a pending link action runs without any click.
constexpr platform::Point Neutral { 795, 100 };
// Rectangle that the player's display is expected to receive when a clip opens: 320 × 240 pixels,
// from 335, 200 to 655, 440.
constexpr platform::Rect VideoWindow { 335, 200, 655, 440 };

using test::numbered_lines;

// A picture whose every pixel tells its own x and y.
Pixel coded(int x, int y)
{
    // Red holds the low byte of x and green the low byte of y. Blue packs the high parts, x's in
    // its upper four bits and y's in the lower four. Example: x 300, y 520 gives red 44, green 8,
    // blue (1 << 4) | 2 = 18. Pixels stay distinct while both coordinates are below 4096.
    return platform::rgb(static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
        static_cast<std::uint8_t>(((x >> 8) << 4) | (y >> 8)));
}

// Counts the positions where the two bitmaps differ inside `area`. The rectangle is half-open:
// right and bottom are not included.
int differing_pixels(const platform::Bitmap& a, const platform::Bitmap& b, platform::Rect area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// Builds a width × height bitmap in which each pixel is `coded(x, y)`, so a pixel read from the
// page shows which source pixel it was scaled from.
platform::Bitmap coded_picture(int width, int height)
{
    platform::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set_pixel(x, y, coded(x, y));
    return picture;
}

// Fixture that starts each test on scene 3, showing a 30-line page whose first line is "первая 0".
// It also deletes every extra file or folder the test created.
class LinkActions : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        // The page file is written before `enter(3)`, and the tests later expect its lines in
        // `PageLines`.
        write_page("s3b0.txt", numbered_lines("первая", 30));
        enter(3);
        // Two plain frames at the neutral point run before each test starts.
        tick_at(Neutral.x, Neutral.y);
        tick_at(Neutral.x, Neutral.y);
    }
    void TearDown() override
    {
        // `remove_all` handles both the single graph files and the whole temporary video folder. A
        // path recorded more than once is simply found missing the second time.
        for (const fs::path& path : m_other_files)
            fs::remove_all(path);
        FormFixture::TearDown();
    }
    void write_graph_file(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // Pictures go into the "graph" folder of the test data, and each path is recorded so
        // `TearDown` can remove it.
        fs::path const path = fs::path(test::data_folder()) / "graph" / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        m_other_files.push_back(path);
    }
    // A video folder of the test's own with one clip in it.
    void use_video_folder()
    {
        std::string name = "velmora-tc-video-";
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's folder.
        name += std::to_string(getpid());
        fs::path const folder = fs::temp_directory_path() / name;
        fs::create_directories(folder);
        // The clip needs to exist. The "missing clip" case differs from a working clip only in the
        // name it asks for.
        std::ofstream(folder / "clip.avi") << "RIFF";
        m_other_files.push_back(folder);
        // The trailing slash matters because the opened path is `VideoDir` followed directly by
        // the file name, as `AVideoLinkOpensTheClipOnThePlayer` checks.
        form->VideoDir = folder.string() + "/";
    }
    // Leaves a pending action for the handler at the end of the next frame.
    void run_link(LinkKind action, const std::string& target, int line = 0)
    {
        // Sets the three pending link fields, then one frame runs the action. The tests expect
        // `LinkAction` to be back at `None` after that frame.
        form->LinkAction = action;
        form->LinkTarget = target;
        form->LinkLine = line;
        tick_at(Neutral.x, Neutral.y);
    }
    // Opens the one clip through a video link and leaves the form in the video view with an empty
    // command log, so a test sees only its own player commands.
    void open_clip()
    {
        use_video_folder();
        run_link(LinkKind::Video, "clip.avi");
        ASSERT_EQ(form->ViewMode, View::Video);
        // The release of the press that chose the clip.
        form->PaintBox1MouseUp(platform::Button::Left);
        // Drops the "close", "open", "play" sent by the link, so later expectations start from an
        // empty log.
        media.commands.clear();
    }

    // Files and folders created by the test, deleted in `TearDown`.
    std::vector<fs::path> m_other_files;
};

// One picture size for `PictureLinks`: a name for the test, plus width and height.
struct PictureCase {
    const char* name;
    int width;
    int height;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const PictureCase& row, std::ostream* out)
{
    *out << row.name;
}

// Runs `LinkActions` once for each `PictureCase`.
class PictureLinks : public LinkActions, public ::testing::WithParamInterface<PictureCase> { };

TEST_P(PictureLinks, ThePictureFillsItsFrameOnTheBackdrop)
{
    const PictureCase& row = GetParam();
    write_graph_file("picture.bmp", platform::encode_bmp(coded_picture(row.width, row.height)));
    // Writes the picture into the graph folder and runs a picture link to it in the next frame.
    run_link(LinkKind::Picture, "picture.bmp");

    EXPECT_EQ(form->ViewMode, View::Picture);
    // Entering the picture view locks the cursor, resets `ModeTicks` and consumes the pending
    // action.
    EXPECT_TRUE(form->CursorLocked);
    EXPECT_EQ(form->ModeTicks, 0);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
    ASSERT_FALSE(pointer.moves.empty());
    // The first pointer move the view makes goes to 460, 485. The video view checks the same
    // point.
    EXPECT_EQ(pointer.moves.front().x, 460);
    EXPECT_EQ(pointer.moves.front().y, 485);
    // The loaded picture keeps its own size; only its copy on the page is scaled to the frame.
    EXPECT_EQ(form->PictureBitmap.width(), row.width);
    EXPECT_EQ(form->PictureBitmap.height(), row.height);

    // The frame is 78, 47 to 478, 347 of the page surface: 400×300.
    const platform::Bitmap& page = form->PageBitmap;
    // Each sampled offset maps back to source pixel `dx * width / 400`, `dy * height / 300` with
    // integer division. For 800 × 600, dx 399 reads x 798. For 200 × 150, dx 1 and dx 0 both read
    // x 0, and dx 3 reads x 1, so pixels are doubled.
    for (int dx : { 0, 1, 2, 3, 200, 399 }) {
        for (int dy : { 0, 1, 2, 150, 299 }) {
            SCOPED_TRACE(::testing::Message() << dx << "," << dy);
            EXPECT_EQ(page.pixel(78 + dx, 47 + dy), coded(dx * row.width / 400, dy * row.height / 300));
        }
    }
    // The backdrop colour of slot 15 must surround the frame. The probes sit one pixel outside
    // each edge, plus two far corners of the page surface.
    Pixel const backdrop = test::slot_color(15);
    EXPECT_EQ(page.pixel(77, 47), backdrop);
    EXPECT_EQ(page.pixel(478, 47), backdrop);
    EXPECT_EQ(page.pixel(78, 46), backdrop);
    EXPECT_EQ(page.pixel(78, 347), backdrop);
    EXPECT_EQ(page.pixel(0, 0), backdrop);
    EXPECT_EQ(page.pixel(555, 408), backdrop);
    // And it is on the screen in the same frame.
    EXPECT_EQ(back_pixel(217 + 78, 133 + 47), coded(0, 0));
}

// Covers scaling down, scaling up, and copying at the frame's own 400 × 300.
const PictureCase picture_cases[] = {
    { "shrunk_from_800x600", 800, 600 },
    { "doubled_from_200x150", 200, 150 },
    { "as_it_is_400x300", 400, 300 },
};

// Names each instantiated test after its case, such as `as_it_is_400x300`.
INSTANTIATE_TEST_SUITE_P(LinkActions, PictureLinks, ::testing::ValuesIn(picture_cases),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// Every failing link must leave the page view, the page bitmap, the pointer and the player exactly
// as they were, and must not be retried.
TEST_F(LinkActions, LinksThatOpenNothingChangeNothing)
{
    struct Case {
        const char* name;
        LinkKind action;
        const char* target;
        bool with_video_folder;
        bool fail_open;
        bool fail_play;
    };
    const Case cases[] = {
        { "missing picture", LinkKind::Picture, "nothere.bmp", false, false, false },
        { "picture that is no bitmap", LinkKind::Picture, "broken.bmp", false, false, false },
        { "missing page", LinkKind::Page, "s3b9.txt", false, false, false },
        { "video without a video folder", LinkKind::Video, "clip.avi", false, false, false },
        { "missing clip", LinkKind::Video, "other.avi", true, false, false },
        { "clip that cannot be opened", LinkKind::Video, "clip.avi", true, true, false },
        { "clip that cannot be played", LinkKind::Video, "clip.avi", true, false, true },
        { "unknown action", static_cast<LinkKind>(7), "picture.bmp", false, false, false },
    };
    // Makes sure the page named by the "missing page" case is absent.
    test::remove_text_file("s3b9.txt");
    // A file that starts with the "BM" signature but holds only three more bytes.
    write_graph_file("broken.bmp", { 'B', 'M', 1, 2, 3 });
    write_graph_file("picture.bmp", platform::encode_bmp(coded_picture(4, 4)));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Rows without a video folder point `VideoDir` at "novideo", a folder these tests never
        // create.
        if (row.with_video_folder)
            use_video_folder();
        else
            form->VideoDir = "novideo";
        // The fake player's failure switches: one makes the open fail, the other makes the later
        // commands fail.
        media.fail_open = row.fail_open;
        media.fail_commands = row.fail_play;
        media.commands.clear();
        pointer.moves.clear();
        // Copies the page before the link, so the check after it can compare every pixel.
        platform::Bitmap const page_before = form->PageBitmap.clone();

        run_link(row.action, row.target);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        EXPECT_EQ(form->ViewMode, View::Page);
        EXPECT_FALSE(form->CursorLocked);
        EXPECT_FALSE(form->SkipNextClick);
        EXPECT_FALSE(form->Panel1Visible);
        EXPECT_TRUE(pointer.moves.empty());
        EXPECT_EQ(form->PageLines[0], cp("первая 0"));
        EXPECT_TRUE(std::ranges::equal(form->PageBitmap.pixels(), page_before.pixels()));
        EXPECT_FALSE(media.is_open());
        // Not tried again in the next frame.
        std::size_t const commands = media.commands.size();
        tick_at(Neutral.x, Neutral.y);
        EXPECT_EQ(media.commands.size(), commands);
    }
}

TEST_F(LinkActions, APageLinkShowsThePageOfItsLine)
{
    struct Case {
        int line;
        int page;
    };
    const Case cases[] = { { 0, 0 }, { 24, 0 }, { 25, 1 }, { 49, 1 }, { 50, 2 } };
    // The target page has 80 lines, enough for four pages, and lives in the graph-free text data
    // of scene 5.
    write_page("s5b1.txt", numbered_lines("цель", 80));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        run_link(LinkKind::Page, "s5b1.txt", row.line);
        EXPECT_EQ(form->CurPage, row.page);
        EXPECT_EQ(form->LastLine, 79);
        EXPECT_EQ(form->LastPage, 3);
        EXPECT_EQ(form->PageLines[0], cp("цель 0"));
        EXPECT_EQ(form->ViewMode, View::Page);
        EXPECT_FALSE(form->PageDirty);
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        // The chapter and its sub-topic stay.
        EXPECT_EQ(form->CurScene, 3);
        EXPECT_EQ(form->CurTopic, 0);
    }
}

// After the picture view closes, the page it was opened from must come back, laid out again at the
// same page.
TEST_F(LinkActions, BackFromAPictureShowsThePageShownBefore)
{
    std::vector<std::string> lines = numbered_lines("первая", 90);
    lines[75] = "_B_picture.bmp_рисунок_ на четвёртой странице";
    write_page("s3b0.txt", lines);
    write_graph_file("picture.bmp", platform::encode_bmp(coded_picture(400, 300)));
    enter(3);
    tick_at(Neutral.x, Neutral.y);
    tick_at(Neutral.x, Neutral.y);
    // Three clicks on this button are expected to move from page 0 to page 3, as the next
    // assertion requires.
    for (int i = 0; i < 3; ++i)
        click_at(736, 577);
    ASSERT_EQ(form->CurPage, 3);
    ASSERT_EQ(form->LinkCount, 1);

    // The link text sits on the page's first line, at this screen point.
    click_at(240, 165); // the link, first line of page 4
    ASSERT_EQ(form->ViewMode, View::Picture);
    EXPECT_EQ(form->LinkTarget, "picture.bmp");
    // One frame with the pointer where the picture view placed it.
    tick_at(460, 485);
    // The back button is reached through the strip below the view.
    click_at(395, 500); // the strip's back button
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_FALSE(form->CursorLocked);
    EXPECT_FALSE(form->CursorLockedPrev);
    EXPECT_EQ(form->CurPage, 3);
    EXPECT_EQ(form->LastLine, 89);
    // Laid out again in the same frame: the picture is gone and the link is back.
    EXPECT_FALSE(form->PageDirty);
    // A point inside the picture's old frame has the page colour again, so the page was redrawn
    // without the picture.
    EXPECT_EQ(form->PageBitmap.pixel(78 + 300, 47 + 200), platform::to_pixel(content::PageColor));
    EXPECT_EQ(form->LinkCount, 1);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
}

// A video link closes any earlier clip, opens the named file from `VideoDir`, plays it in
// `VideoWindow`, and enters the video view with the cursor locked.
TEST_F(LinkActions, AVideoLinkOpensTheClipOnThePlayer)
{
    use_video_folder();
    run_link(LinkKind::Video, "clip.avi");
    EXPECT_EQ(media.commands, (std::vector<std::string> { "close", "open", "play" }));
    ASSERT_EQ(media.opened.size(), 1u);
    EXPECT_EQ(media.opened[0], form->VideoDir + "clip.avi");
    EXPECT_EQ(media.display, VideoWindow);
    EXPECT_EQ(form->ViewMode, View::Video);
    EXPECT_TRUE(form->CursorLocked);
    // `SkipNextClick` is set so that the release of the press that chose the link does not count
    // as a click in the view; `open_clip` performs that release.
    EXPECT_TRUE(form->SkipNextClick);
    EXPECT_TRUE(form->Panel1Visible);
    EXPECT_EQ(form->ModeTicks, 0);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
    ASSERT_FALSE(pointer.moves.empty());
    EXPECT_EQ(pointer.moves.front().x, 460);
    EXPECT_EQ(pointer.moves.front().y, 485);
    // The page surface behind the clip is filled with the backdrop of slot 15.
    EXPECT_EQ(form->PageBitmap.pixel(5, 5), test::slot_color(15));
}

// Runs once with working commands and once with failing ones; in both the player must end closed.
TEST_F(LinkActions, StoppingAClipClosesItEvenWhenStopFails)
{
    for (bool fail : { false, true }) {
        SCOPED_TRACE(fail ? "stop fails" : "stop works");
        open_clip();
        media.fail_commands = fail;
        // Any value other than `NoneHit`, so the test can see `StopVideo` clear it.
        form->HoverLink = 0;
        form->StopVideo();
        EXPECT_EQ(media.commands, (std::vector<std::string> { "stop", "close" }));
        EXPECT_FALSE(media.is_open());
        EXPECT_FALSE(form->Panel1Visible);
        // Stopping leaves a page action pending, so the next frame shows the page again.
        EXPECT_EQ(form->LinkAction, LinkKind::Page);
        EXPECT_EQ(form->HoverLink, NoneHit);
        // Puts the form and the fake player back in the page view, so the next pass's `open_clip`
        // starts as the first did.
        media.fail_commands = false;
        form->LinkAction = LinkKind::None;
        form->ViewMode = View::Page;
        form->CursorLocked = false;
    }
}

// Only a clip that is stopped within five position units of its length is sought back to 0 and
// played again. Every call re-arms the notification and sets `MediaChanged`.
TEST_F(LinkActions, TheNotificationLoopsAClipThatReachedItsEnd)
{
    struct Case {
        const char* name;
        platform::PlayerMode mode;
        int position;
        bool loops;
    };
    const Case cases[] = {
        { "stopped at the end", platform::PlayerMode::Stopped, 1000, true },
        { "stopped five frames before the end", platform::PlayerMode::Stopped, 995, true },
        { "stopped six frames before the end", platform::PlayerMode::Stopped, 994, false },
        { "stopped at the start", platform::PlayerMode::Stopped, 0, false },
        { "playing", platform::PlayerMode::Playing, 1000, false },
        { "paused at the end", platform::PlayerMode::Paused, 1000, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        media.len = 1000;
        media.mode_now = row.mode;
        media.pos = row.position;
        media.commands.clear();
        // Cleared beforehand so the check afterwards shows that the handler armed the notification
        // itself.
        media.notify_armed = false;
        form->CursorLocked = false;
        form->MediaChanged = false;
        form->MediaPlayer1Notify();
        std::vector<std::string> const loop = { "seek 0", "play" };
        EXPECT_EQ(media.commands, row.loops ? loop : std::vector<std::string>());
        // Compared with the player's mode after the handler, so the cursor lock follows whatever
        // mode the loop leaves.
        EXPECT_EQ(form->CursorLocked, media.mode_now == platform::PlayerMode::Playing);
        EXPECT_TRUE(form->MediaChanged);
        EXPECT_TRUE(media.notify_armed);
    }
}

TEST_F(LinkActions, AClipStoppedWithTheStopButtonStaysStopped)
{
    open_clip();
    // A position far from the end, so the later notification cannot count as a clip that has
    // played out.
    media.pos = 400;
    // The stop button pauses, stops and seeks back to the start.
    click_at(555, 500);
    EXPECT_EQ(media.commands, (std::vector<std::string> { "pause", "stop", "seek 0" }));
    media.commands.clear();
    // Now stopped at position 0, the clip is not near its end, so the notification sends nothing.
    form->MediaPlayer1Notify();
    EXPECT_TRUE(media.commands.empty());
    EXPECT_EQ(media.mode_now, platform::PlayerMode::Stopped);
}

// The index stays open over the page and the page's links work under it: a
// page chosen there while a picture or a clip is shown leaves that view as
// the back button does, so no clip plays on and the pointer is free again.
TEST_F(LinkActions, AnIndexEntryChosenInAViewLeavesTheView)
{
    struct Case {
        const char* name;
        const char* link;
        View view;
    };
    const Case cases[] = {
        { "picture", "_B_picture.bmp_рисунок_ в начале", View::Picture },
        { "video", "_V_clip.avi_ролик_ в начале", View::Video },
    };
    write_graph_file("picture.bmp", platform::encode_bmp(coded_picture(40, 30)));
    write_page("s5b1.txt", numbered_lines("цель", 80));
    test::write_text_file("Search.hl", { "Цель s5b1.txt 30" });
    // Read after the index file is written, so the single entry is loaded.
    form->LoadIndexFile();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets the video folder again, so the clip link of the "video" row can open.
        use_video_folder();
        std::vector<std::string> lines = numbered_lines("первая", 30);
        lines[0] = row.link;
        write_page("s3b0.txt", lines);
        enter(3);
        tick_at(Neutral.x, Neutral.y);
        tick_at(Neutral.x, Neutral.y);
        click_at(113, 570); // the index button
        ASSERT_TRUE(form->IndexMode);
        click_at(240, 165); // the link on the page's first line
        ASSERT_EQ(form->ViewMode, row.view);
        media.commands.clear();

        // Return chooses the highlighted index entry while the picture or clip view is still
        // shown.
        form->FormKeyDown(platform::KeyCode::Return);
        tick_at(Neutral.x, Neutral.y);
        EXPECT_EQ(form->CurScene, 5);
        EXPECT_EQ(form->CurPage, 1);
        EXPECT_EQ(form->ViewMode, View::Page);
        EXPECT_FALSE(form->CursorLocked);
        EXPECT_FALSE(form->CursorLockedPrev);
        EXPECT_FALSE(form->Panel1Visible);
        EXPECT_FALSE(media.is_open());
        EXPECT_EQ(form->LinkAction, LinkKind::None);
        if (row.view == View::Video) {
            // Leaving the video view stops and closes the clip before the chosen page is shown.
            EXPECT_EQ(media.commands, (std::vector<std::string> { "stop", "close" }));
        }
        // The page is on the screen, and the pointer goes where it is moved.
        EXPECT_EQ(form->PageLines[0], cp("цель 0"));
        // A tick at a new point must move `MouseX` and `MouseY` there, which a locked cursor would
        // prevent.
        tick_at(100, 100);
        EXPECT_EQ(form->MouseX, 100);
        EXPECT_EQ(form->MouseY, 100);
    }
    // Removed so the index file does not reach tests that run later.
    test::remove_text_file("Search.hl");
}

// A clip that plays to its end without a single picture cannot be played:
// the view is left as for a clip that cannot be opened, instead of looping,
// and the page is on the screen again as it was before the link was chosen.
TEST_F(LinkActions, AClipThatEndsWithoutAPictureLeavesTheView)
{
    // The pointer stays where the view put it until the reader moves it. The
    // scene has settled (the list's cover has slid away), so that frames
    // draw in full only when something asks for it.
    for (int i = 0; i < 30; ++i)
        tick_at(StripPoint.x, StripPoint.y);
    // A copy of the settled screen before the clip opens. The final check needs the screen to
    // match it pixel for pixel.
    platform::Bitmap const page_before = front_surface.clone();
    open_clip();
    tick_at(StripPoint.x, StripPoint.y);
    // More than 10000 changed pixels in the page area show the video view was actually drawn.
    ASSERT_GT(differing_pixels(page_before, front_surface, PageArea), 10000) << "the view is on the screen";
    // The clip reports no picture and sits stopped at its full length, which would otherwise count
    // as a clip to loop.
    media.shows_pictures = false;
    media.mode_now = platform::PlayerMode::Stopped;
    media.pos = media.len;
    // The handler is expected to name the failing clip on standard error; the output is captured
    // for the check below.
    testing::internal::CaptureStderr();
    form->MediaPlayer1Notify();
    std::string const told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(media.commands, (std::vector<std::string> { "stop", "close" }));
    EXPECT_NE(told.find("clip.avi"), std::string::npos) << told;
    // One more frame must redraw the page completely, leaving no trace of the dimmed view.
    tick_at(StripPoint.x, StripPoint.y);
    // Neither the dimmed view nor its strip is left on the screen.
    EXPECT_EQ(differing_pixels(page_before, front_surface, PageArea), 0);
    // The pointer moves freely again, which shows the cursor lock was released.
    tick_at(100, 100);
    EXPECT_EQ(form->ViewMode, View::Page);
    EXPECT_FALSE(form->CursorLocked);
    EXPECT_FALSE(form->Panel1Visible);
    EXPECT_EQ(form->MouseX, 100);
    EXPECT_EQ(form->PageLines[0], cp("первая 0"));
}

// A held press is a click in every frame: a link whose file cannot be shown
// is tried once a press, and told about once.
TEST_F(LinkActions, AHeldPressOnABrokenLinkTriesItOnce)
{
    struct Case {
        const char* name;
        const char* link;
        const char* file;
    };
    const Case cases[] = {
        { "picture", "_B_broken.bmp_рисунок_ в начале", "broken.bmp" },
        { "clip", "_V_clip.avi_ролик_ в начале", "clip.avi" },
    };
    // A valid 4 × 4 bitmap with its last 20 bytes cut off, so it has a proper header but cannot be
    // decoded.
    std::vector<std::uint8_t> broken = platform::encode_bmp(coded_picture(4, 4));
    broken.resize(broken.size() - 20);
    write_graph_file("broken.bmp", broken);
    use_video_folder();
    // The clip exists but the fake player cannot open it, so the clip link fails in the same way
    // the picture does.
    media.fail_open = true;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> lines = numbered_lines("первая", 30);
        lines[0] = row.link;
        write_page("s3b0.txt", lines);
        enter(3);
        tick_at(Neutral.x, Neutral.y);
        tick_at(Neutral.x, Neutral.y);
        media.commands.clear();
        // Counts how often the file name appears in the captured output. The search resumes one
        // byte past each hit.
        auto count = [&](const std::string& told) {
            int n = 0;
            for (std::size_t at = told.find(row.file); at != std::string::npos;
                 at = told.find(row.file, at + 1))
                ++n;
            return n;
        };
        // Two separate presses; each must produce exactly one message, however many frames the
        // button is held for.
        for (int press = 1; press <= 2; ++press) {
            testing::internal::CaptureStderr();
            pointer.at = { 240, 165 };
            // Press, thirty frames with the button held, the click event, then the release, in
            // that order.
            form->PaintBox1MouseDown(platform::Button::Left, 240, 165);
            for (int i = 0; i < 30; ++i)
                form->Timer1Timer();
            form->PaintBox1Click();
            form->PaintBox1MouseUp(platform::Button::Left);
            EXPECT_EQ(count(testing::internal::GetCapturedStderr()), 1) << "press " << press;
            EXPECT_EQ(form->ViewMode, View::Page);
        }
        if (std::string(row.file) == "clip.avi") {
            // One open attempt per press: two presses give two "open" commands, not one per frame.
            EXPECT_EQ(std::ranges::count(media.commands, std::string("open")), 2);
        }
    }
}

}
