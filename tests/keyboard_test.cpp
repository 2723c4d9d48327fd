// The keyboard: list scrolling, page turning, Esc out of views, the index and
// scenes, the search text keys, and the redraw and frame that follow every key.

#include "support/form_fixture.h"

#include "platform/gfx/raster.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::KeyCode;
using platform::Pixel;

// Each test starts in the main menu after one frame at (400, 100).
class KeyboardTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        tick_at(400, 100);
    }

    // Enters a scene and lets a chapter's panel finish sliding in, so that
    // the first page is no longer loaded on its own.
    void enter_settled(int scene)
    {
        enter(scene);
        for (int i = 0; i < 3; ++i)
            tick_at(700, 100);
    }

    // Three index entries, with the overlay shown.
    void fill_index()
    {
        // Entries are set in memory without Search.hl; each test sets IndexMode itself.
        form->IndexEntries[0] = { "alpha", "s3b1.txt", "30" };
        form->IndexEntries[1] = { "beta", "s4b2.txt", "0" };
        form->IndexEntries[2] = { "betony", "s4b3.txt", "0" };
        // Only these three take part in searches and moves.
        form->IndexCount = 3;
    }
};

// One scroll key pressed with a given topic count and overlay state, and the scroll expected after
// it.
struct ScrollCase {
    const char* name;
    int topic_count;
    bool index_mode;
    int scroll_before;
    KeyCode key;
    int scroll_after;
};

// Page Up and Page Down move by 120, Up and Down by 5, within 0 and a bound of 49 for 8 topics and
// 549 for 18. With seven or fewer topics, or with the index shown, the key leaves the scroll where
// it was, even at 30.
constexpr ScrollCase ScrollCases[] = {
    { "Page Down, 8 topics, to the bound", 8, false, 0, KeyCode::PageDown, 49 },
    { "Page Up, 8 topics, from the bound", 8, false, 49, KeyCode::PageUp, 0 },
    { "Page Down, 18 topics", 18, false, 0, KeyCode::PageDown, 120 },
    { "Page Down, 18 topics, to the bound", 18, false, 500, KeyCode::PageDown, 549 },
    { "Page Down, 18 topics, at the bound", 18, false, 549, KeyCode::PageDown, 549 },
    { "Page Up, 18 topics", 18, false, 549, KeyCode::PageUp, 429 },
    { "Page Up, 18 topics, to 0", 18, false, 100, KeyCode::PageUp, 0 },
    { "Down, 8 topics", 8, false, 0, KeyCode::Down, 5 },
    { "Down, 8 topics, to the bound", 8, false, 46, KeyCode::Down, 49 },
    { "Up, 18 topics", 18, false, 100, KeyCode::Up, 95 },
    { "Up, 18 topics, to 0", 18, false, 3, KeyCode::Up, 0 },
    { "Page Down, 7 topics", 7, false, 0, KeyCode::PageDown, 0 },
    { "Page Up, 7 topics", 7, false, 30, KeyCode::PageUp, 30 },
    { "Down, 7 topics", 7, false, 0, KeyCode::Down, 0 },
    { "Up, 0 topics", 0, false, 30, KeyCode::Up, 30 },
    { "Page Down, index shown", 18, true, 0, KeyCode::PageDown, 0 },
    { "Page Up, index shown", 18, true, 200, KeyCode::PageUp, 200 },
    { "Down, index shown", 18, true, 0, KeyCode::Down, 0 },
    { "Up, index shown", 18, true, 200, KeyCode::Up, 200 },
};

// The scroll keys look at the index and the topic count only, not at the scene.
TEST_F(KeyboardTest, ScrollKeysMoveTheListWithinItsBounds)
{
    for (const ScrollCase& row : ScrollCases) {
        SCOPED_TRACE(row.name);
        // State is set directly, and the scene stays at the main menu.
        form->TopicCount = row.topic_count;
        form->IndexMode = row.index_mode;
        form->TopicScroll = row.scroll_before;
        form->FormKeyDown(row.key);
        EXPECT_EQ(form->TopicScroll, row.scroll_after);
        EXPECT_EQ(form->TopicCount, row.topic_count);
        // No scroll key changes the scene.
        EXPECT_EQ(form->CurScene, SceneMainMenu);
    }
}

TEST_F(KeyboardTest, PageDownInTheLongestChapterStopsAtItsLastRow)
{
    enter_settled(8);
    // Four steps of 120 reach 480; the fifth stops at 549 instead of 600 and the sixth stays
    // there.
    int const expected[] = { 120, 240, 360, 480, 549, 549 };
    for (int scroll : expected) {
        form->FormKeyDown(KeyCode::PageDown);
        EXPECT_EQ(form->TopicScroll, scroll);
    }
    form->FormKeyDown(KeyCode::PageUp);
    // Page Up still moves by 120 from the bound: 549 − 120 = 429.
    EXPECT_EQ(form->TopicScroll, 429);
}

// A page turn: the scene, view and overlay state, the page and last page set before the key, the
// page expected after it, and whether the page surface is cleared.
struct PageTurnCase {
    const char* name;
    int scene;
    View view_mode;
    bool index_mode;
    int page;
    int last_page;
    KeyCode key;
    int page_after;
    bool cleared;
};

// A page turns only in a chapter and only when a page lies in that direction; it also turns in
// picture view and with the index shown, and each turn repaints the page surface while a refused
// key leaves it untouched.
constexpr PageTurnCase PageTurnCases[] = {
    { "Left on the first page", 6, View::Page, false, 0, 2, KeyCode::Left, 0, false },
    { "Left", 6, View::Page, false, 2, 2, KeyCode::Left, 1, true },
    { "Right on the last page", 6, View::Page, false, 2, 2, KeyCode::Right, 2, false },
    { "Right", 6, View::Page, false, 0, 2, KeyCode::Right, 1, true },
    { "Right in picture view", 6, View::Picture, false, 0, 1, KeyCode::Right, 1, true },
    { "Left with the index shown", 6, View::Page, true, 1, 1, KeyCode::Left, 0, true },
    { "Right in the main menu", SceneMainMenu, View::Page, false, 0, 3, KeyCode::Right, 0, false },
    { "Left in the atlas", SceneAtlas, View::Page, false, 1, 3, KeyCode::Left, 1, false },
};

TEST_F(KeyboardTest, LeftAndRightTurnThePageInAChapterAndClearThePageSurface)
{
    Pixel const marker = platform::rgb(7, 8, 9);
    for (const PageTurnCase& row : PageTurnCases) {
        SCOPED_TRACE(row.name);
        enter_settled(row.scene);
        form->ViewMode = row.view_mode;
        // Picture view is set up with the cursor locked, as in the Esc cases.
        form->CursorLocked = row.view_mode == View::Picture;
        form->IndexMode = row.index_mode;
        form->CurPage = row.page;
        form->LastPage = row.last_page;
        // The marker fills the page surface, so pixel (5, 405) shows PageColor after a clear and
        // the marker otherwise.
        platform::fill_rect(form->PageBitmap, form->PageBitmap.rect(), marker);
        form->PageDirty = false;
        form->FormKeyDown(row.key);
        EXPECT_EQ(form->CurPage, row.page_after);
        // A turn never changes the last page.
        EXPECT_EQ(form->LastPage, row.last_page);
        EXPECT_EQ(
            form->PageBitmap.pixel(5, 405), row.cleared ? platform::to_pixel(content::PageColor) : marker);
        EXPECT_EQ(form->CurScene, row.scene);
        // Lock and overlay are reset so that the next row starts without them.
        form->CursorLocked = false;
        form->IndexMode = false;
    }
}

// Esc from a scene, view and overlay state, with the return scene, the scene and view expected
// after it, and whether a scene switch hides the pointer.
struct EscCase {
    const char* name;
    int scene;
    View view_mode;
    bool index_mode;
    int return_scene;
    int scene_after;
    View view_after;
    bool switches;
};

// The overlay is closed first and alone, keeping even a picture view and its lock; next a picture
// view goes back to page text in the same scene; only then does the scene change, to the main menu
// from a chapter or to ReturnScene from the atlas and exit screens. In the main menu Esc switches
// nothing.
constexpr EscCase EscCases[] = {
    { "main menu", SceneMainMenu, View::None, false, 0, SceneMainMenu, View::None, false },
    { "chapter page text", 4, View::Page, false, 0, SceneMainMenu, View::Page, true },
    { "atlas entered from the main menu", SceneAtlas, View::Page, false, SceneMainMenu, SceneMainMenu,
        View::Page, true },
    { "atlas entered from a chapter", SceneAtlas, View::Page, false, 6, 6, View::Page, true },
    { "exit screen entered from a chapter", SceneExit, View::Page, false, 9, 9, View::Page, true },
    { "exit screen entered from the main menu", SceneExit, View::Page, false, SceneMainMenu, SceneMainMenu,
        View::Page, true },
    { "picture view", 3, View::Picture, false, 0, 3, View::Page, false },
    { "index shown", 3, View::Page, true, 0, 3, View::Page, false },
    { "index shown over a picture", 3, View::Picture, true, 0, 3, View::Picture, false },
};

TEST_F(KeyboardTest, EscLeavesTheIndexTheViewOrTheSceneInThatOrder)
{
    for (const EscCase& row : EscCases) {
        SCOPED_TRACE(row.name);
        enter_settled(row.scene);
        bool const locked = row.view_mode == View::Picture;
        form->ViewMode = row.view_mode;
        form->CursorLocked = locked;
        form->CursorLockedPrev = locked;
        form->IndexMode = row.index_mode;
        form->ReturnScene = row.return_scene;
        // A scene switch raises pointer.hides, so an increase marks one.
        int const hides = pointer.hides;
        form->FormKeyDown(KeyCode::Escape);
        EXPECT_EQ(form->CurScene, row.scene_after) << "the frame after the key shows the new scene";
        EXPECT_EQ(form->NextScene, row.scene_after);
        EXPECT_EQ(form->ViewMode, row.view_after);
        EXPECT_FALSE(form->IndexMode);
        EXPECT_EQ(pointer.hides > hides, row.switches);
        EXPECT_EQ(form->CursorLocked, row.index_mode && locked) << "only the index keeps the lock";
        // Every Esc leaves the frame loop running.
        EXPECT_TRUE(form->LoopActive);
        form->ViewMode = View::Page;
        form->CursorLocked = false;
        form->IndexMode = false;
    }
}

TEST_F(KeyboardTest, EscInVideoViewStopsTheClipAndASecondEscGoesToTheMainMenu)
{
    enter_settled(5);
    // A clip is opened and played so that Esc has one to stop.
    ASSERT_TRUE(media.open("clip.rmf"));
    ASSERT_TRUE(media.play());
    form->ViewMode = View::Video;
    form->CursorLocked = true;
    form->CursorLockedPrev = true;
    // Only the commands sent by Esc are compared.
    media.commands.clear();
    form->FormKeyDown(KeyCode::Escape);
    // Stop is sent before close.
    EXPECT_EQ(media.commands, (std::vector<std::string> { "stop", "close" }));
    EXPECT_FALSE(media.is_open());
    EXPECT_EQ(form->CurScene, 5);
    EXPECT_EQ(form->ViewMode, View::Page) << "back to the page text";
    EXPECT_FALSE(form->CursorLocked);
    // Leaving the clip also hides Panel1.
    EXPECT_FALSE(form->Panel1Visible);
    form->FormKeyDown(KeyCode::Escape);
    // From page text the second Esc leaves the chapter for the main menu, as in the Esc table.
    EXPECT_EQ(form->CurScene, SceneMainMenu);
}

TEST_F(KeyboardTest, EscStartsTheFrameLoopThatAFailedLoadingLeftStopped)
{
    form->LoopActive = false;
    int const ticks = form->SceneTicks;
    form->FormKeyDown(KeyCode::Down);
    EXPECT_EQ(form->SceneTicks, ticks) << "keys make no frame while the loop is stopped";
    // Esc sets LoopActive again and makes one frame at once, ticks + 1.
    form->FormKeyDown(KeyCode::Escape);
    EXPECT_TRUE(form->LoopActive);
    EXPECT_EQ(form->SceneTicks, ticks + 1);
}

// Backspace with an overlay state, search text and selection, and the text and selection expected
// after it.
struct BackspaceCase {
    const char* name;
    bool index_mode;
    const char* search;
    int selected;
    const char* search_after;
    int selected_after;
};

// Backspace works with the overlay hidden too. A text that becomes empty selects entry 0; a longer
// one searches again, so "be" → "b" and "beto" → "bet" both land on beta, entry 1, the first
// keyword to begin with them.
constexpr BackspaceCase BackspaceCases[] = {
    { "empty, index not shown", false, "", 2, "", 0 },
    { "one character, index not shown", false, "b", 2, "", 0 },
    { "empty, index shown", true, "", 1, "", 0 },
    { "one character, index shown", true, "a", 2, "", 0 },
    { "two characters search again", true, "be", 0, "b", 1 },
    { "four characters search again", true, "beto", 0, "bet", 1 },
};

TEST_F(KeyboardTest, BackspaceShortensTheSearchTextInAnyMode)
{
    fill_index();
    for (const BackspaceCase& row : BackspaceCases) {
        SCOPED_TRACE(row.name);
        form->IndexMode = row.index_mode;
        form->SearchText = row.search;
        form->IndexSel = row.selected;
        form->FormKeyDown(KeyCode::Back);
        EXPECT_EQ(form->SearchText, row.search_after);
        EXPECT_EQ(form->IndexSel, row.selected_after);
        // Backspace neither opens nor closes the overlay.
        EXPECT_EQ(form->IndexMode, row.index_mode);
    }
}

TEST_F(KeyboardTest, EnterOpensTheSelectedIndexEntryOnlyWhileTheIndexIsShown)
{
    fill_index();
    enter_settled(6);
    int hides = pointer.hides;
    // Outside the index Enter opens nothing.
    form->FormKeyDown(KeyCode::Return);
    EXPECT_EQ(form->CurScene, 6);
    EXPECT_EQ(form->LinkAction, LinkKind::None);
    EXPECT_EQ(pointer.hides, hides) << "no scene switch outside the index";

    form->IndexMode = true;
    form->IndexSel = 0;
    form->FormKeyDown(KeyCode::Return);
    EXPECT_FALSE(form->IndexMode);
    EXPECT_EQ(form->CurScene, 3);
    EXPECT_EQ(form->CurTopic, 1);
    EXPECT_EQ(form->LinkLine, 30);
    EXPECT_EQ(form->LinkTarget, "s3b1.txt");
    EXPECT_EQ(form->TopicSlide, -5) << "a pending page shows the list at once";
    // Opening the entry switches scene, so the pointer is hidden.
    EXPECT_GT(pointer.hides, hides);
}

TEST_F(KeyboardTest, UpAndDownMoveTheIndexSelectionWhileTheIndexIsShown)
{
    fill_index();
    form->IndexMode = true;
    form->IndexSel = 0;
    // A topic list long enough to scroll shows that the arrows move only the selection.
    form->TopicCount = 18;
    struct Step {
        KeyCode key;
        int selected;
        const char* search;
    };
    // The selection stops at 0 and at IndexCount − 1 = 2, and each move copies the keyword into
    // the search text.
    const Step steps[] = {
        { KeyCode::Down, 1, "beta" },
        { KeyCode::Down, 2, "betony" },
        { KeyCode::Down, 2, "betony" },
        { KeyCode::Up, 1, "beta" },
        { KeyCode::Up, 0, "alpha" },
        { KeyCode::Up, 0, "alpha" },
    };
    for (const Step& step : steps) {
        form->FormKeyDown(step.key);
        EXPECT_EQ(form->IndexSel, step.selected);
        EXPECT_EQ(form->SearchText, step.search);
        EXPECT_EQ(form->TopicScroll, 0);
    }
}

// A character typed after an optional key press, with the overlay state and the search text
// expected after it.
struct TypedCase {
    const char* name;
    bool index_mode;
    KeyCode key_down; // None: none
    std::uint8_t typed;
    const char* search_after;
};

// A character is added only while the overlay is shown; Backspace's character never is, and Esc or
// Enter pressed first closes the overlay, so their characters arrive outside it.
constexpr TypedCase TypedCases[] = {
    { "a letter in the index", true, KeyCode::None, 'b', "b" },
    { "a letter outside the index", false, KeyCode::None, 'b', "" },
    { "Backspace is not typed", true, KeyCode::None, platform::BackspaceCharacter, "" },
    { "Esc ends the index before it could be typed", true, KeyCode::Escape, platform::EscapeCharacter, "" },
    { "Enter ends the index before it could be typed", true, KeyCode::Return, platform::EnterCharacter, "" },
};

TEST_F(KeyboardTest, TypedCharactersGoIntoTheSearchTextOnlyWhileTheIndexIsShown)
{
    fill_index();
    enter_settled(6);
    for (const TypedCase& row : TypedCases) {
        SCOPED_TRACE(row.name);
        form->IndexMode = row.index_mode;
        form->IndexSel = 2;
        // The entry that Enter opens is a page of the chapter already shown.
        form->IndexEntries[2] = { "betony", "s6b0.txt", "0" };
        form->SearchText.clear();
        // KeyCode::None marks the rows that have no key press.
        if (row.key_down != KeyCode::None)
            form->FormKeyDown(row.key_down);
        form->FormKeyPress(row.typed);
        EXPECT_EQ(form->SearchText, row.search_after);
        // Reset so that the next row sets its own overlay state.
        form->IndexMode = false;
    }
}

// An action on the form, whether it should make a frame, and whether it should redraw the whole
// back surface.
struct RedrawCase {
    const char* name;
    std::function<void(TForm1&)> action;
    bool frame;
    bool full_redraw;
};

TEST_F(KeyboardTest, EveryKeyForcesAFullRedrawAndAFrameAtOnce)
{
    // Every key press makes a frame and a full redraw, even one with no command; a plain tick
    // makes a frame without a full redraw, and a typed letter alone makes neither.
    const RedrawCase rows[] = {
        { "Home, a key without a command", [](TForm1& form) { form.FormKeyDown(KeyCode::Home); }, true,
            true },
        { "Enter outside the index", [](TForm1& form) { form.FormKeyDown(KeyCode::Return); }, true, true },
        { "Esc in the main menu", [](TForm1& form) { form.FormKeyDown(KeyCode::Escape); }, true, true },
        { "a plain tick", [](TForm1& form) { form.Timer1Timer(); }, true, false },
        { "a typed letter alone", [](TForm1& form) { form.FormKeyPress('a'); }, false, false },
    };
    Pixel const marker = platform::rgb(3, 2, 1);
    for (const RedrawCase& row : rows) {
        SCOPED_TRACE(row.name);
        tick_at(400, 100);
        // back_pixel(5, 5) differs from this marker only after a full redraw.
        form->Image1.set_pixel(5, 5, marker);
        int const ticks = form->SceneTicks;
        int const hides = pointer.hides;
        row.action(*form);
        // SceneTicks rises by one for each frame made.
        EXPECT_EQ(form->SceneTicks, ticks + (row.frame ? 1 : 0));
        EXPECT_EQ(back_pixel(5, 5) != marker, row.full_redraw);
        EXPECT_EQ(form->CurScene, SceneMainMenu);
        EXPECT_EQ(pointer.hides, hides) << "no scene switch";
    }
}

}
