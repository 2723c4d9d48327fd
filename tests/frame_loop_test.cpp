// The frame loop: cursor sampling and confinement, the input kinds that ticks
// and mouse events produce, the frame's order of steps and the screen copy.

#include "support/form_fixture.h"

#include "platform/gfx/raster.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Pixel;
using platform::Point;
using test::FormFixture;

class FrameLoopTest : public FormFixture { };

// The three form entry points that the tables below run one by one.
enum class Handler {
    Tick,
    Move,
    Click,
};

const char* handler_name(Handler handler)
{
    // The name labels each SCOPED_TRACE. A value outside the enum is shown as "?".
    switch (handler) {
    case Handler::Tick:
        return "tick";
    case Handler::Move:
        return "move";
    case Handler::Click:
        return "click";
    }
    return "?";
}

// A move brings the place it took the pointer to, `at`.
void run(TForm1& form, Handler handler, Point at)
{
    // Only Move uses `at`. Tick and Click go through the form's own sampling of the pointer.
    switch (handler) {
    case Handler::Tick:
        form.Timer1Timer();
        break;
    case Handler::Move:
        form.PaintBox1MouseMove(at);
        break;
    case Handler::Click:
        form.PaintBox1Click();
        break;
    }
}

constexpr Handler AllHandlers[] = { Handler::Tick, Handler::Move, Handler::Click };

// --- Cursor sampling ---------------------------------------------------------

struct SampleCase {
    // Whether the cursor is locked when the handler runs; confinement applies only when it is.
    const char* name;
    bool locked;
    View view_mode;
    Point pointer;
    // The point the sampled MouseX/MouseY and the system cursor must end at.
    Point expected;
};

// In picture view a locked cursor is clamped to x 376..619 and y 481..511; in video view the top
// bound is 441 instead. For example, { 100, 100 } in picture view becomes { 376, 481 }, and { 500,
// 460 } keeps its x but rises to y 481. An unlocked cursor is never moved.
constexpr SampleCase SampleCases[] = {
    { "picture view, above and left of the strip", true, View::Picture, { 100, 100 }, { 376, 481 } },
    { "picture view, below and right of the strip", true, View::Picture, { 700, 600 }, { 619, 511 } },
    { "picture view, one pixel outside the low bounds", true, View::Picture, { 375, 480 }, { 376, 481 } },
    { "picture view, one pixel outside the high bounds", true, View::Picture, { 620, 512 }, { 619, 511 } },
    { "picture view, the low bounds themselves", true, View::Picture, { 376, 481 }, { 376, 481 } },
    { "picture view, the high bounds themselves", true, View::Picture, { 619, 511 }, { 619, 511 } },
    { "picture view, above its strip but inside the video strip", true, View::Picture, { 500, 460 },
        { 500, 481 } },
    { "video view, above and left of the strip", true, View::Video, { 100, 100 }, { 376, 441 } },
    { "video view, below and right of the strip", true, View::Video, { 700, 600 }, { 619, 511 } },
    { "video view, the low bounds themselves", true, View::Video, { 376, 441 }, { 376, 441 } },
    { "video view, inside the strip", true, View::Video, { 500, 460 }, { 500, 460 } },
    { "not locked, picture view", false, View::Picture, { 100, 100 }, { 100, 100 } },
    { "not locked, far corner", false, View::Page, { 799, 599 }, { 799, 599 } },
};

// Before loading ends a tick, a move and a click only sample the cursor.
TEST_F(FrameLoopTest, SamplingConfinesTheCursorToTheStripAndMovesTheSystemCursorThere)
{
    // FormCreate without load(), so loading has not ended and the handlers may only sample.
    form->FormCreate();
    for (const SampleCase& row : SampleCases) {
        for (Handler handler : AllHandlers) {
            SCOPED_TRACE(std::string(row.name) + ", " + handler_name(handler));
            form->CursorLocked = row.locked;
            form->ViewMode = row.view_mode;
            // The same point is given both to the fake system pointer and to a move, so every
            // handler starts from the same place.
            pointer.at = row.pointer;
            run(*form, handler, row.pointer);
            EXPECT_EQ(form->MouseX, row.expected.x);
            EXPECT_EQ(form->MouseY, row.expected.y);
            // When the cursor is clamped, the system pointer is also moved to the clamped point,
            // so the next sample starts from inside the strip.
            EXPECT_EQ(pointer.at.x, row.expected.x) << "the system cursor must follow";
            EXPECT_EQ(pointer.at.y, row.expected.y) << "the system cursor must follow";
            EXPECT_EQ(form->CursorLocked, row.locked);
            EXPECT_EQ(form->SceneTicks, 0) << "no frame before loading ends";
        }
    }
}

TEST_F(FrameLoopTest, BeforeLoadingEndsNoHandlerRendersAFrame)
{
    form->FormCreate();
    pointer.at = { 150, 210 };
    for (Handler handler : AllHandlers) {
        SCOPED_TRACE(handler_name(handler));
        run(*form, handler, pointer.at);
    }
    // A press, a tick, a move and a key, all before loading ends. None of them may start the loop
    // or draw.
    form->PaintBox1MouseDown(platform::Button::Left, 150, 210);
    form->Timer1Timer();
    form->PaintBox1MouseMove(pointer.at);
    form->FormKeyDown(platform::KeyCode::Home);
    EXPECT_EQ(form->SceneTicks, 0);
    EXPECT_EQ(form->ModeTicks, 0);
    EXPECT_FALSE(form->LoopActive);
    // The screen stays black both at its centre and where the pointer is, so neither a scene nor a
    // cursor was drawn.
    EXPECT_EQ(front_surface.pixel(400, 300), platform::black_pixel);
    EXPECT_EQ(front_surface.pixel(150, 210), platform::black_pixel);
}

// A move brings the place it took the pointer to, and its frame is made
// there, whatever the pointer answers when asked (it may still tell of a
// place from before the move).
TEST_F(FrameLoopTest, AMoveFrameIsMadeWhereTheMoveTookThePointer)
{
    load();
    // The pointer reports a different place than the move brings. The sampled position and the
    // hovered menu button must come from the move's own point.
    pointer.at = { 400, 100 };
    form->PaintBox1MouseMove({ 150, 210 });
    EXPECT_EQ(form->MouseX, 150);
    EXPECT_EQ(form->MouseY, 210);
    EXPECT_EQ(form->MenuButtonHit, MenuButton::TechniquesHeader);
    EXPECT_EQ(form->MenuButtonStates[MenuButton::TechniquesHeader], content::Look::Lit);
    // With the cursor unlocked, sampling never calls into the pointer to place it.
    EXPECT_TRUE(pointer.moves.empty()) << "a free pointer is not put anywhere";
}

// --- Input kinds ----------------------------------------------------------------

// The list-down arrow of a chapter (a triangle at 17..50, below y 520).
constexpr Point ListDownArrow { 33, 530 };

// While the press is held, each tick and each move acts as a click on the arrow and scrolls by 5:
// 5, 10, 15 for the ticks and 20 for the move. The click at release scrolls once more to 25. After
// the button is up, nothing scrolls, and the chapter never changes.
TEST_F(FrameLoopTest, APressHeldInAChapterLeftOf650ActsAsAClickInEveryTickAndMove)
{
    load();
    enter(8);
    // Chapter 8 has 18 topics, enough for the list to scroll.
    ASSERT_EQ(form->TopicCount, 18);
    pointer.at = ListDownArrow;
    form->PaintBox1MouseDown(platform::Button::Left, ListDownArrow.x, ListDownArrow.y);
    struct Step {
        const char* name;
        // std::function lets lambdas of different types share one table.
        std::function<void()> action;
        int scroll;
    };
    const Step steps[] = {
        { "first tick", [&] { form->Timer1Timer(); }, 5 },
        { "second tick", [&] { form->Timer1Timer(); }, 10 },
        { "third tick", [&] { form->Timer1Timer(); }, 15 },
        { "move", [&] { form->PaintBox1MouseMove(ListDownArrow); }, 20 },
        { "click at release", [&] { form->PaintBox1Click(); }, 25 },
        { "mouse up", [&] { form->PaintBox1MouseUp(platform::Button::Left); }, 25 },
        { "tick after release", [&] { form->Timer1Timer(); }, 25 },
        { "move after release", [&] { form->PaintBox1MouseMove(ListDownArrow); }, 25 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(form->TopicScroll, step.scroll);
        EXPECT_EQ(form->CurScene, 8);
    }
}

// A page whose first line is one wide picture link: screen x 232..712, y 158..170.
constexpr int LinkY = 164;
// Written by FrameLoopLinkTest::SetUp before load and removed in TearDown, so other tests never
// see the link page.
const char* const LinkPage = "s2b0.txt";

struct PressCase {
    const char* name;
    Handler handler;
    int x;
    // When true, a left press at x is made before the handler runs.
    bool held;
    bool skip_next_click;
    // When true, following the link switches to picture view and locks the cursor.
    bool clicked;
};

// The boundary is x 650. A held press acts as a click in ticks and moves only left of 650. A real
// Click acts even at 650, unless a skipped click is pending.
constexpr PressCase PressCases[] = {
    { "tick, held at 649", Handler::Tick, 649, true, false, true },
    { "tick, held at 650", Handler::Tick, 650, true, false, false },
    { "move, held at 649", Handler::Move, 649, true, false, true },
    { "move, held at 650", Handler::Move, 650, true, false, false },
    { "tick, not held at 649", Handler::Tick, 649, false, false, false },
    { "move, not held at 649", Handler::Move, 649, false, false, false },
    { "click at 650", Handler::Click, 650, true, false, true },
    { "click at 649 while a click is to be skipped", Handler::Click, 649, true, true, false },
};

class FrameLoopLinkTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // A single-line page holding one picture link, whose screen extent is given by the comment
        // above LinkY.
        test::write_text_file(LinkPage, { "_B_Out.bmp_" + std::string(80, 'x') + "_" });
        load();
    }
    void TearDown() override
    {
        test::remove_text_file(LinkPage);
        FormFixture::TearDown();
    }

    // Chapter 2 with its first page laid out and nothing pressed.
    void show_link_page()
    {
        // Each table row leaves the press, skip, lock and view state changed, so all of them are
        // reset before the chapter is entered again.
        form->LeftDown = false;
        form->SkipNextClick = false;
        form->CursorLocked = false;
        form->CursorLockedPrev = false;
        form->ViewMode = View::Page;
        enter(2);
        // Three frames lay out the page so that its link is counted.
        for (int i = 0; i < 3; ++i)
            tick_at(700, 100);
        ASSERT_EQ(form->ViewMode, View::Page);
        ASSERT_EQ(form->LinkCount, 1);
    }
};

TEST_F(FrameLoopLinkTest, OnlyAClickFrameFollowsThePageLink)
{
    for (const PressCase& row : PressCases) {
        SCOPED_TRACE(row.name);
        show_link_page();
        pointer.at = { row.x, LinkY };
        if (row.held)
            form->PaintBox1MouseDown(platform::Button::Left, row.x, LinkY);
        form->SkipNextClick = row.skip_next_click;
        run(*form, row.handler, pointer.at);
        // A followed link both opens picture view and locks the cursor; with no click, neither
        // happens.
        EXPECT_EQ(form->ViewMode, row.clicked ? View::Picture : View::Page);
        EXPECT_EQ(form->CursorLocked, row.clicked);
        // The link never changes the scene.
        EXPECT_EQ(form->CurScene, 2);
    }
}

TEST_F(FrameLoopLinkTest, AHeldPressAt650ActsOnceAtItsRelease)
{
    show_link_page();
    pointer.at = { 650, LinkY };
    form->PaintBox1MouseDown(platform::Button::Left, 650, LinkY);
    // At 650 the held press is not a click, so four ticks leave the page open and only show the
    // pressed hand.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("held tick " + std::to_string(i));
        form->Timer1Timer();
        EXPECT_EQ(form->ViewMode, View::Page);
        EXPECT_EQ(form->CursorColumn, 3) << "the pressed hand over the link";
    }
    // The Click at release is what follows the link; the MouseUp that comes after it does not undo
    // it.
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_EQ(form->ViewMode, View::Picture);
}

struct HeldMoveCase {
    const char* name;
    int scene;
    Point point;
    bool clicks;
};

TEST_F(FrameLoopTest, AMoveWithTheButtonHeldIsAClickOnlyInAChapter)
{
    load();
    const HeldMoveCase rows[] = {
        { "main menu, techniques header", SceneMainMenu, { 150, 210 }, false },
        { "atlas, a region", SceneAtlas, { 260, 130 }, false },
        { "exit screen, yes button", SceneExit, { 330, 350 }, false },
        { "chapter, list-down arrow", 8, ListDownArrow, true },
    };
    for (const HeldMoveCase& row : rows) {
        SCOPED_TRACE(row.name);
        // ReturnScene is reset for every row, so entering the exit screen always starts from the
        // same state.
        form->ReturnScene = SceneMainMenu;
        enter(row.scene);
        // One frame at the point first, so that hover state matches the point before the press.
        tick_at(row.point.x, row.point.y);
        bool const group_open = form->GroupOpen[0];
        int const closes = window.closes;
        form->PaintBox1MouseDown(platform::Button::Left, row.point.x, row.point.y);
        form->PaintBox1MouseMove(row.point);
        // A click is detected by any of its possible effects: a menu group toggling, the window
        // closing, a scene being requested, or the topic list scrolling. Only the chapter row
        // should show one.
        bool const clicked = form->GroupOpen[0] != group_open || window.closes != closes
            || form->NextScene != row.scene || form->TopicScroll != 0;
        EXPECT_EQ(clicked, row.clicks);
        EXPECT_EQ(form->CurScene, row.scene);
        EXPECT_TRUE(form->LeftDown);
        form->PaintBox1MouseUp(platform::Button::Left);
        // The release and the reset NextScene mean a stray request cannot leak into the next row.
        form->NextScene = row.scene;
    }
}

// --- Mouse buttons ----------------------------------------------------------------

struct ButtonCase {
    const char* name;
    bool left_held;
    platform::Button button;
    // The name of this flag comes before the comment; it is false for a release.
    bool press; // false: release
    int sounds;
    bool left_down_after;
    // When true, MouseX/MouseY take the event's 10, 20; otherwise they keep the 400, 300 of the
    // last frame.
    bool takes_event_position;
};

// Only a left press plays a sound and sets LeftDown. A right press or release leaves a held left
// button held, and a left release clears it.
constexpr ButtonCase ButtonCases[] = {
    { "left press", false, platform::Button::Left, true, 1, true, true },
    { "right press", false, platform::Button::Right, true, 0, false, false },
    { "right press while left held", true, platform::Button::Right, true, 0, true, false },
    { "middle press", false, platform::Button::Middle, true, 0, false, false },
    { "left release", true, platform::Button::Left, false, 0, false, false },
    { "right release while left held", true, platform::Button::Right, false, 0, true, false },
};

TEST_F(FrameLoopTest, OnlyTheLeftButtonSoundsAndHoldsButEveryButtonForcesARedraw)
{
    load();
    for (const ButtonCase& row : ButtonCases) {
        SCOPED_TRACE(row.name);
        // Each row starts from a frame at 400, 300, which clears NeedsRedraw; the assertion below
        // checks that.
        tick_at(400, 300);
        form->LeftDown = row.left_held;
        ASSERT_FALSE(form->NeedsRedraw);
        int const plays = audio.plays;
        int const ticks = form->SceneTicks;
        // The drawn-cursor place is zeroed so the check can show that a press sets it again. It
        // becomes 400, 300, the last sampled place, and not the event's 10, 20.
        form->CursorDrawnX = 0;
        form->CursorDrawnY = 0;
        if (row.press)
            form->PaintBox1MouseDown(row.button, 10, 20);
        else
            form->PaintBox1MouseUp(row.button);
        EXPECT_EQ(audio.plays - plays, row.sounds);
        EXPECT_EQ(form->LeftDown, row.left_down_after);
        EXPECT_TRUE(form->NeedsRedraw);
        EXPECT_EQ(form->SceneTicks, ticks) << "no frame from a press or release";
        EXPECT_EQ(form->MouseX, row.takes_event_position ? 10 : 400);
        EXPECT_EQ(form->MouseY, row.takes_event_position ? 20 : 300);
        if (row.press) {
            EXPECT_EQ(form->CursorDrawnX, 400);
            EXPECT_EQ(form->CursorDrawnY, 300);
        }
        // Cleared so the next row's left_held alone decides the button state.
        form->LeftDown = false;
    }
}

TEST_F(FrameLoopTest, AReleaseInVideoViewEndsTheSkippedClick)
{
    load();
    struct Row {
        const char* name;
        View view_mode;
        platform::Button button;
        bool skip_after;
    };
    // Only a release in video view clears SkipNextClick, whichever button is released. In picture
    // and page view the skip stays pending.
    const Row rows[] = {
        { "video view, left", View::Video, platform::Button::Left, false },
        { "video view, right", View::Video, platform::Button::Right, false },
        { "picture view, left", View::Picture, platform::Button::Left, true },
        { "page view, left", View::Page, platform::Button::Left, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form->ViewMode = row.view_mode;
        form->SkipNextClick = true;
        form->PaintBox1MouseUp(row.button);
        EXPECT_EQ(form->SkipNextClick, row.skip_after);
    }
}

// --- The frame ------------------------------------------------------------------------

// The cursor sheet of the fixture: a 3×3 square of red 255, green = column at the hot spot.
Pixel cursor_color(int column)
{
    // Column 0 is the plain arrow and column 1 the pressed one, as the held-press checks below
    // show.
    return platform::rgb(255, static_cast<std::uint8_t>(column), 0);
}

TEST_F(FrameLoopTest, TheCursorMovesWithoutATrailAndShowsThePressedArrowWhileHeld)
{
    load();
    tick_at(300, 100);
    EXPECT_EQ(back_pixel(300, 100), cursor_color(0));
    tick_at(350, 120);
    // The old cursor place gets back the main menu's background colour, so no trail of cursors is
    // left.
    EXPECT_EQ(back_pixel(300, 100), test::slot_color(1)) << "the old place is put back";
    EXPECT_EQ(back_pixel(350, 120), cursor_color(0));
    EXPECT_EQ(form->CursorDrawnX, 350);
    EXPECT_EQ(form->CursorDrawnY, 120);
    form->PaintBox1MouseDown(platform::Button::Left, 350, 120);
    form->Timer1Timer();
    EXPECT_EQ(back_pixel(350, 120), cursor_color(1));
    // 351, 121 is inside the 3×3 square, and the front surface matches, so the pressed cursor
    // reached the screen in the same frame.
    EXPECT_EQ(front_surface.pixel(351, 121), cursor_color(1));
}

struct SnapshotCase {
    const char* name;
    int scene;
    Point exit_button;
    Pixel background;
};

TEST_F(FrameLoopTest, RequestingTheExitScreenCopiesTheFrameWithItsCursorIntoSlot45)
{
    load();
    const SnapshotCase rows[] = {
        { "from the main menu", SceneMainMenu, { 700, 552 }, test::slot_color(1) },
        { "from a chapter", 6, { 490, 22 }, test::slot_color(2) },
    };
    for (const SnapshotCase& row : rows) {
        SCOPED_TRACE(row.name);
        enter(row.scene);
        tick_at(300, 100);
        // A marker in slot 45 shows whether the snapshot was taken.
        platform::fill_rect(form->slot_image(content::Slot::ExitSnapshot),
            form->slot_image(content::Slot::ExitSnapshot).rect(), platform::rgb(1, 2, 3));
        click_at(row.exit_button.x, row.exit_button.y);
        // The click only requests the exit screen. The snapshot is taken from the frame still
        // drawn as the old scene, with the pressed cursor on the exit button.
        EXPECT_EQ(form->CurScene, row.scene) << "the frame is still drawn as the old scene";
        EXPECT_EQ(form->NextScene, SceneExit);
        EXPECT_EQ(form->ReturnScene, row.scene);
        EXPECT_FALSE(form->MarqueeOn) << "the switch ran after the snapshot";
        const platform::Bitmap& snapshot = form->slot_image(content::Slot::ExitSnapshot);
        ASSERT_EQ(snapshot.width(), 800);
        ASSERT_EQ(snapshot.height(), 600);
        EXPECT_EQ(snapshot.pixel(20, 580), row.background);
        EXPECT_EQ(snapshot.pixel(row.exit_button.x, row.exit_button.y), cursor_color(1));
        // Offset +2, +2 is the far corner of the 3×3 cursor square.
        EXPECT_EQ(snapshot.pixel(row.exit_button.x + 2, row.exit_button.y + 2), cursor_color(1));
        // The next frame carries out the requested switch.
        tick_at(300, 100);
        EXPECT_EQ(form->CurScene, SceneExit);
        // Both scenes are set back to the main menu and AnClick is called, so the next row enters
        // its scene from the menu.
        form->ReturnScene = SceneMainMenu;
        form->NextScene = SceneMainMenu;
        form->AnClick();
    }
}

struct FlipCase {
    const char* name;
    View view_mode;
    int mode_ticks_before;
    // Points of the screen and whether the frame copies them.
    std::vector<std::pair<Point, bool>> probes;
};

TEST_F(FrameLoopTest, FlipCopiesAroundTheVideoWindowFirstAndThenOnlyTheStrip)
{
    load();
    // A scene id without a scene draws nothing, so the copy alone is seen.
    form->NextScene = 50;
    tick_at(300, 100);
    // The video window spans x 335..654 and y 200..439. During the first video frames everything
    // except that window is copied.
    const std::vector<std::pair<Point, bool>> around_video = {
        { { 10, 10 }, true },
        { { 400, 199 }, true },
        { { 400, 200 }, false },
        { { 335, 300 }, false },
        { { 334, 300 }, true },
        { { 654, 439 }, false },
        { { 655, 300 }, true },
        { { 400, 440 }, true },
        { { 500, 500 }, true },
        { { 799, 599 }, true },
    };
    // From the fourth video frame on, only the strip x 375..649, y 440..541 is copied.
    const std::vector<std::pair<Point, bool>> strip_only = {
        { { 375, 440 }, true },
        { { 649, 541 }, true },
        { { 500, 500 }, true },
        { { 374, 450 }, false },
        { { 650, 450 }, false },
        { { 400, 439 }, false },
        { { 400, 542 }, false },
        { { 10, 10 }, false },
        { { 400, 300 }, false },
    };
    const std::vector<std::pair<Point, bool>> everything = {
        { { 10, 10 }, true },
        { { 400, 300 }, true },
        { { 500, 500 }, true },
        { { 799, 599 }, true },
    };
    // ModeTicks before the frame picks the phase. With 0 or 2 the frame is still one of the first
    // three and copies around the video. With 3 or 40 it copies only the strip.
    const FlipCase rows[] = {
        { "page view", View::Page, 0, everything },
        { "picture view", View::Picture, 10, everything },
        { "video view, first frame", View::Video, 0, around_video },
        { "video view, third frame", View::Video, 2, around_video },
        { "video view, fourth frame", View::Video, 3, strip_only },
        { "video view, later", View::Video, 40, strip_only },
    };
    Pixel const back = platform::rgb(200, 10, 10);
    Pixel const front = platform::rgb(10, 200, 10);
    for (const FlipCase& row : rows) {
        SCOPED_TRACE(row.name);
        form->ViewMode = row.view_mode;
        form->ModeTicks = row.mode_ticks_before;
        // Different colours in the back buffer and on the screen show which pixels the frame
        // copied.
        platform::fill_rect(form->Image1, form->Image1.rect(), back);
        platform::fill_rect(front_surface, front_surface.rect(), front);
        form->NeedsRedraw = true;
        // The panel is black when it appears, until the clip paints its first frame.
        bool const panel_appears = row.view_mode == View::Video && !form->Panel1Visible;
        tick_at(300, 100);
        // Every frame advances ModeTicks by one and clears NeedsRedraw.
        EXPECT_EQ(form->ModeTicks, row.mode_ticks_before + 1);
        EXPECT_FALSE(form->NeedsRedraw);
        EXPECT_EQ(form->Panel1Visible, row.view_mode == View::Video);
        for (auto const& [point, copied] : row.probes) {
            SCOPED_TRACE("at " + std::to_string(point.x) + ", " + std::to_string(point.y));
            bool const in_panel = point.x >= 335 && point.x < 655 && point.y >= 200 && point.y < 440;
            Pixel const untouched = panel_appears && in_panel ? platform::black_pixel : front;
            EXPECT_EQ(front_surface.pixel(point.x, point.y), copied ? back : untouched);
            EXPECT_EQ(back_pixel(point.x, point.y), back) << "the back buffer is left alone";
        }
    }
}

TEST_F(FrameLoopTest, AFrameOfAnUnknownSceneDrawsNothingAndTakesNoInput)
{
    load();
    tick_at(300, 100);
    form->NextScene = 50;
    form->ReturnScene = 7;
    Pixel const back = platform::rgb(90, 91, 92);
    platform::fill_rect(form->Image1, form->Image1.rect(), back);
    // One pixel that stands out, so a redraw over the exit button's place would be seen.
    form->Image1.set_pixel(700, 552, platform::rgb(1, 1, 1));
    // Locked now but not in the previous frame, plus a pending media change: the frame must copy
    // the first into CursorLockedPrev and clear the second, even though no scene runs.
    form->CursorLocked = true;
    form->CursorLockedPrev = false;
    form->MediaChanged = true;
    int const ticks = form->SceneTicks;
    int const mode_ticks = form->ModeTicks;
    int const hides = pointer.hides;
    // In a known scene, a click at 700, 552 requests the exit screen. Here it changes nothing.
    click_at(700, 552);
    EXPECT_EQ(form->CurScene, 50);
    EXPECT_EQ(form->NextScene, 50);
    EXPECT_EQ(form->SceneTicks, ticks + 1);
    EXPECT_EQ(form->ModeTicks, mode_ticks + 1);
    // No pointer hides means no scene switch began.
    EXPECT_EQ(pointer.hides, hides) << "no scene switch";
    EXPECT_TRUE(form->CursorLockedPrev);
    EXPECT_FALSE(form->MediaChanged);
    int differing = 0;
    int changed = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            Pixel const expected = x == 700 && y == 552 ? platform::rgb(1, 1, 1) : back;
            changed += back_pixel(x, y) != expected;
            differing += front_surface.pixel(x, y) != back_pixel(x, y);
        }
    }
    EXPECT_EQ(changed, 0) << "pixels of the back buffer drawn over";
    EXPECT_EQ(differing, 0) << "pixels of the screen that differ from the back buffer";
}

}
