// The main menu: hover and click of every control, the unfolding group
// panels, and which picture frame each control is drawn with.

#include "support/form_fixture.h"

#include "platform/gfx/raster.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using content::Look;
using platform::Pixel;
using MenuButtonLooks = content::ButtonLooks<MenuButton, MenuButtonCount>;
using platform::Point;

// A point over no menu control; the hover cases expect everything to fade once the pointer returns
// here.
constexpr Point Rest { 400, 100 };

// The panel states used by the tests, each fixing `GroupOpen` and a `GroupSlide` value between 0
// and 9.
enum class Groups {
    // Panels fully folded, slide 0.
    Closed,
    // Panels fully unfolded, slide 9.
    Open,
    Unfolding, // open, panels at 3 of 9
    Folding, // closed, panels at 5 of 9
};

// A picture strip whose every frame is a solid colour of its own.
enum class Frames {
    Stacked, // frame k in rows k·h .. k·h + h
    // Frame k occupies columns k·w to k·w + w.
    SideBySide,
};

// Blue is 20 + 10·k, so frames 0 to 23 get distinct colours that all fit in a byte.
Pixel frame_color(int frame)
{
    return platform::rgb(250, 17, static_cast<std::uint8_t>(20 + 10 * frame));
}

// The strip is `frames` cells tall or wide, depending on the layout, and each cell is filled with
// `frame_color` of its index.
platform::Bitmap strip(int frames, int width, int height, Frames layout)
{
    bool const stacked = layout == Frames::Stacked;
    platform::Bitmap picture(stacked ? width : width * frames, stacked ? height * frames : height);
    for (int k = 0; k < frames; ++k) {
        platform::Rect const cell = stacked ? platform::Rect { 0, k * height, width, k * height + height }
                                            : platform::Rect { k * width, 0, k * width + width, height };
        platform::fill_rect(picture, cell, frame_color(k));
    }
    return picture;
}

// Gives the `GroupSlide` value for each `Groups` state.
int panel_position(Groups groups)
{
    switch (groups) {
    case Groups::Closed:
        return 0;
    case Groups::Open:
        return 9;
    case Groups::Unfolding:
        return 3;
    case Groups::Folding:
        return 5;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

// Fixture whose tests start on the main menu after one frame with the pointer at `Rest`.
class MainMenuTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        load();
        tick_at(Rest.x, Rest.y);
    }

    // The menu entered afresh with the groups as asked and the cursor on nothing.
    void reset_menu(Groups groups)
    {
        // Unfolding counts as open and Folding as closed; they differ from Open and Closed only in
        // the slide.
        bool const open = groups == Groups::Open || groups == Groups::Unfolding;
        int const slide = panel_position(groups);
        form->GroupOpen = { open, open, open };
        form->GroupSlide = { slide, slide, slide };
        // No held button carries over into the fresh menu.
        form->LeftDown = false;
        pointer.at = Rest;
        // Entering the scene may reset the slides, which is why they are set again right after.
        enter(SceneMainMenu);
        // Hold the panels where they were put.
        form->GroupSlide = { slide, slide, slide };
    }

    // Whether the next frame at `at` draws the whole scene anew.
    bool redraws_at(Point at)
    {
        // The marker is planted at 5, 5. The result is true when the pixel read back there after
        // the frame is no longer the marker, that is, when the frame painted over it.
        Pixel const marker = platform::rgb(1, 2, 3);
        form->Image1.set_pixel(5, 5, marker);
        tick_at(at.x, at.y);
        return back_pixel(5, 5) != marker;
    }
};

// One hover probe. It gives the point, the panel state, what must be lit and hit, and the status
// line that must follow.
struct HoverCase {
    const char* name;
    Point point;
    Groups groups;
    std::optional<int> lit_item; // in the run of all thirteen
    std::optional<MenuButton> button; // lit and hit
    std::optional<int> item; // HitItem
    // Kind and index of the hint the status line shows for the hit control.
    Hint hint_type;
    int hint_index;
    const char* hint;
};

// Status line text when the pointer is over no control.
constexpr const char* MainTitle = "  Главная страница  ";

// Edge rows pin the hit boxes: the techniques header misses at x 80 and hits at x 81, and item 1
// misses at y 267. An unfolding group's items can be hit, a folding group's cannot.
constexpr HoverCase HoverCases[] = {
    { "techniques header", { 150, 210 }, Groups::Closed, std::nullopt, MenuButton::TechniquesHeader,
        std::nullopt, Hint::Button, 0, "  Виды и техника массажа  " },
    { "techniques header, left edge", { 80, 210 }, Groups::Closed, std::nullopt, std::nullopt, std::nullopt,
        Hint::None, 0, MainTitle },
    { "techniques header, just inside", { 81, 229 }, Groups::Closed, std::nullopt,
        MenuButton::TechniquesHeader, std::nullopt, Hint::Button, 0, "  Виды и техника массажа  " },
    { "history header", { 400, 255 }, Groups::Open, std::nullopt, MenuButton::HistoryHeader, std::nullopt,
        Hint::Button, 1, "  История массажа  " },
    { "fundamentals header", { 650, 300 }, Groups::Closed, std::nullopt, MenuButton::FundamentalsHeader,
        std::nullopt, Hint::Button, 2, "  Основы массажа  " },
    { "authors", { 550, 550 }, Groups::Closed, std::nullopt, MenuButton::Authors, std::nullopt, Hint::Button,
        3, "  Информация об авторах  " },
    { "exit", { 700, 552 }, Groups::Closed, std::nullopt, MenuButton::Exit, std::nullopt, Hint::Button, 4,
        "  Выход в Windows  " },
    { "emergency help", { 650, 470 }, Groups::Closed, std::nullopt, MenuButton::Help, std::nullopt,
        Hint::Button, 5, "  Скорая помощь  " },
    { "techniques item 1", { 150, 254 }, Groups::Open, 0, std::nullopt, 0, Hint::ListItem, 0,
        "  Классический массаж  " },
    { "techniques item 1, bottom edge", { 150, 267 }, Groups::Open, std::nullopt, std::nullopt, std::nullopt,
        Hint::None, 0, MainTitle },
    { "techniques item 7", { 150, 506 }, Groups::Open, 6, std::nullopt, 6, Hint::ListItem, 6,
        "  Другие виды массажа  " },
    { "history item 2", { 400, 344 }, Groups::Open, 8, std::nullopt, 1, Hint::ListItem, 8,
        "  Массаж в средневековой Европе  " },
    { "history item 4", { 400, 428 }, Groups::Open, 10, std::nullopt, 3, Hint::ListItem, 10,
        "  Отечественная школа массажа  " },
    { "fundamentals item 1", { 650, 347 }, Groups::Open, 11, std::nullopt, 0, Hint::ListItem, 11,
        "  Механизм действия массажа  " },
    { "fundamentals item 2", { 650, 389 }, Groups::Open, 12, std::nullopt, 1, Hint::ListItem, 12,
        "  Основы проведения массажа  " },
    { "item of a closed group", { 150, 254 }, Groups::Closed, std::nullopt, std::nullopt, std::nullopt,
        Hint::None, 0, MainTitle },
    { "item of a group still unfolding", { 650, 389 }, Groups::Unfolding, 12, std::nullopt, 1, Hint::ListItem,
        12, "  Основы проведения массажа  " },
    { "item of a group being folded", { 400, 344 }, Groups::Folding, std::nullopt, std::nullopt, std::nullopt,
        Hint::None, 0, MainTitle },
};

// Hovering must light exactly the expected control, record the hit and set the hint, then fade
// everything when the pointer leaves, all without requesting a scene.
TEST_F(MainMenuTest, HoverLightsTheControlUnderTheCursorAndNamesItInTheStatusLine)
{
    for (const HoverCase& row : HoverCases) {
        SCOPED_TRACE(row.name);
        reset_menu(row.groups);
        tick_at(row.point.x, row.point.y);
        for (int entry = 0; entry < content::MenuItemCount; ++entry)
            EXPECT_EQ(form->MenuItemStates[entry], entry == row.lit_item ? Look::Lit : Look::Idle)
                << "item " << entry;
        for (MenuButton button : form->MenuButtonStates.buttons())
            EXPECT_EQ(form->MenuButtonStates[button], button == row.button ? Look::Lit : Look::Idle)
                << "button " << hint_number(button);
        EXPECT_EQ(form->MenuButtonHit, row.button);
        EXPECT_EQ(form->HitItem, row.item);
        // `HitFound` is true when either a list item or a button was hit.
        EXPECT_EQ(form->HitFound, row.lit_item || row.button);
        EXPECT_EQ(form->HintType, row.hint_type);
        EXPECT_EQ(form->HintIndex, row.hint_index);
        EXPECT_EQ(form->StatusTitle, cp(row.hint));
        EXPECT_EQ(form->NextScene, SceneMainMenu) << "hovering requests nothing";

        tick_at(Rest.x, Rest.y);
        EXPECT_EQ(form->MenuItemStates, (std::array<Look, content::MenuItemCount> {}))
            << "a lit control fades when left";
        EXPECT_EQ(form->MenuButtonStates, (MenuButtonLooks {})) << "a lit control fades when left";
        EXPECT_EQ(form->MenuButtonHit, std::nullopt);
        EXPECT_EQ(form->HitItem, std::nullopt);
        EXPECT_EQ(form->StatusTitle, cp(MainTitle));
    }
}

// One click probe. It gives the scene requested, what ends pressed, which group toggles, and the
// hint left behind.
struct ClickCase {
    const char* name;
    Point point;
    Groups groups;
    int next_scene;
    std::optional<int> pressed_item; // pressed after the frame, in the run of all thirteen
    std::optional<MenuButton> button; // hit and pressed after the frame
    std::optional<int> item; // HitItem
    int toggled_group; // -1 none
    int hint_index;
};

// In these rows an item requests the scene numbered two above its entry: entry 6 gives 8, 7 gives
// 9, 10 gives 12 and 12 gives 14. The exit button requests `SceneExit` without being pressed.
constexpr ClickCase ClickCases[] = {
    { "techniques header opens", { 150, 210 }, Groups::Closed, SceneMainMenu, std::nullopt,
        MenuButton::TechniquesHeader, std::nullopt, 0, 0 },
    { "history header closes", { 400, 255 }, Groups::Open, SceneMainMenu, std::nullopt,
        MenuButton::HistoryHeader, std::nullopt, 1, 1 },
    { "fundamentals header turns an unfolding group back", { 650, 300 }, Groups::Unfolding, SceneMainMenu,
        std::nullopt, MenuButton::FundamentalsHeader, std::nullopt, 2, 2 },
    { "authors", { 550, 550 }, Groups::Closed, 1, std::nullopt, MenuButton::Authors, std::nullopt, -1, 3 },
    { "emergency help", { 650, 470 }, Groups::Open, 15, std::nullopt, MenuButton::Help, std::nullopt, -1, 5 },
    { "exit is not pressed", { 700, 552 }, Groups::Closed, SceneExit, std::nullopt, std::nullopt,
        std::nullopt, -1, 0 },
    { "techniques item 7", { 150, 506 }, Groups::Open, 8, 6, std::nullopt, 6, -1, 6 },
    { "history item 4", { 400, 428 }, Groups::Open, 12, 10, std::nullopt, 3, -1, 10 },
    { "fundamentals item 2", { 650, 389 }, Groups::Open, 14, 12, std::nullopt, 1, -1, 12 },
    { "item of a group still unfolding", { 400, 302 }, Groups::Unfolding, 9, 7, std::nullopt, 0, -1, 7 },
    { "item of a closed group", { 150, 338 }, Groups::Closed, SceneMainMenu, std::nullopt, std::nullopt,
        std::nullopt, -1, 0 },
    { "item of a group being folded", { 150, 338 }, Groups::Folding, SceneMainMenu, std::nullopt,
        std::nullopt, std::nullopt, -1, 0 },
};

// First item entry and item count of each group.
constexpr std::array<std::pair<int, int>, 3> GroupItems = { { { 0, 7 }, { 7, 4 }, { 11, 2 } } };

// A click must request the row's scene, press only the hit control, toggle only the hit header's
// group, and set the item looks as the loop below expects.
TEST_F(MainMenuTest, AClickPressesTheControlAndRequestsItsScene)
{
    for (const ClickCase& row : ClickCases) {
        SCOPED_TRACE(row.name);
        reset_menu(row.groups);
        std::array<bool, 3> const open_before = form->GroupOpen;
        // Every item lit, so that the reset of a group's items shows.
        for (Look& look : form->MenuItemStates)
            look = Look::Pressed;
        // Seeds the hint and `ReturnScene` with values the click must either overwrite or keep.
        form->HintType = Hint::Button;
        form->HintIndex = 4;
        form->ReturnScene = 9;
        click_at(row.point.x, row.point.y);

        EXPECT_EQ(form->NextScene, row.next_scene);
        EXPECT_EQ(form->CurScene, SceneMainMenu) << "the frame of the click is still the menu";
        // `ReturnScene` is kept for every click except the exit, which sets it to the main menu.
        EXPECT_EQ(form->ReturnScene, row.next_scene == SceneExit ? SceneMainMenu : 9);
        EXPECT_EQ(form->MenuButtonHit, row.button);
        EXPECT_EQ(form->HitItem, row.item);
        EXPECT_EQ(form->HintIndex, row.hint_index);
        for (MenuButton button : form->MenuButtonStates.buttons())
            EXPECT_EQ(form->MenuButtonStates[button], button == row.button ? Look::Pressed : Look::Idle)
                << "button " << hint_number(button);
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            EXPECT_EQ(form->GroupOpen[g], g == row.toggled_group ? !open_before[g] : open_before[g]);
            auto const [first, count] = GroupItems[g];
            for (int entry = first; entry < first + count; ++entry) {
                // After the click, the clicked item is pressed, a toggled group's items are idle,
                // and every other item is lit.
                Look const expected = entry == row.pressed_item ? Look::Pressed
                    : g == row.toggled_group                    ? Look::Idle
                                                                : Look::Lit;
                EXPECT_EQ(form->MenuItemStates[entry], expected) << "item " << entry;
            }
        }
        // Keeps the scene request of one row from reaching the next.
        form->NextScene = SceneMainMenu;
    }
}

// Clicking exit clears the hint to `None` and 0 and resets the status line to the main title.
TEST_F(MainMenuTest, AClickOnTheExitButtonGivesTheStatusLineNoHint)
{
    form->HintType = Hint::Button;
    form->HintIndex = 4;
    form->StatusTitle = "junk";
    click_at(700, 552);
    EXPECT_EQ(form->HintType, Hint::None);
    EXPECT_EQ(form->HintIndex, 0);
    EXPECT_EQ(form->StatusTitle, cp(MainTitle));
    EXPECT_EQ(form->NextScene, SceneExit);
}

TEST_F(MainMenuTest, AGroupUnfoldsInNineFramesAndTurnsBackHalfway)
{
    // Ten-frame strips, side by side, for the first two group panels.
    form->slot_image(content::Slot::GroupList1) = strip(10, 217, 298, Frames::SideBySide);
    form->slot_image(content::Slot::GroupList2) = strip(10, 219, 172, Frames::SideBySide);
    // A point of the techniques panel outside every item picture's reach while they are idle.
    Point const probe { 100, 400 };
    struct Step {
        const char* name;
        bool click;
        int slide;
    };
    // A click moves the slide one step at once; each tick then moves it one more, stopping at 9
    // open or 0 closed. A click in mid-slide reverses the direction from where the panel stands.
    const Step steps[] = {
        { "click", true, 1 },
        { "tick", false, 2 },
        { "tick", false, 3 },
        { "tick", false, 4 },
        { "tick", false, 5 },
        { "tick", false, 6 },
        { "tick", false, 7 },
        { "tick", false, 8 },
        { "tick", false, 9 },
        { "tick when open", false, 9 },
        { "click to close", true, 8 },
        { "tick", false, 7 },
        { "tick", false, 6 },
        { "click to open halfway", true, 7 },
        { "tick", false, 8 },
        { "click to close again", true, 7 },
        { "tick", false, 6 },
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(n++) + " " + step.name);
        if (step.click)
            click_at(150, 210);
        else
            tick_at(150, 210);
        EXPECT_EQ(form->GroupSlide[0], step.slide);
        EXPECT_EQ(
            back_pixel(probe.x, probe.y), step.slide < 9 ? frame_color(9 - step.slide) : test::slot_color(1));
        EXPECT_EQ(form->GroupSlide[1], 0);
        // The history group stays at slide 0 throughout and therefore keeps showing frame 9.
        EXPECT_EQ(back_pixel(400, 400), frame_color(9)) << "the closed history panel shows its folded frame";
    }
}

// The first click opens the group. The double-click sequence of a second press closes it again
// back to slide 0, while the header stays pressed.
TEST_F(MainMenuTest, ADoubleClickOnAHeaderLeavesTheGroupAsItWas)
{
    pointer.at = { 150, 210 };
    form->PaintBox1MouseDown(platform::Button::Left, 150, 210);
    form->PaintBox1Click();
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_TRUE(form->GroupOpen[0]);
    // The second press brings the double click first, then its mouse down.
    form->PaintBox1Click();
    form->PaintBox1MouseDown(platform::Button::Left, 150, 210);
    form->PaintBox1MouseUp(platform::Button::Left);
    EXPECT_FALSE(form->GroupOpen[0]);
    EXPECT_EQ(form->GroupSlide[0], 0);
    EXPECT_EQ(form->MenuButtonStates[MenuButton::TechniquesHeader], Look::Pressed);
}

// One look probe: the image slot to replace, a maker for its three-frame strip, the panel state,
// the hover point, and a pixel inside the drawn control.
struct LookCase {
    const char* name;
    int slot;
    platform::Bitmap (*picture)();
    Groups groups;
    Point hover;
    Point probe;
};

// Frames 1 and 2 of each strip are the lit and pressed looks that the test reads at the probe.
const LookCase LookCases[] = {
    { "techniques header", 20, [] { return strip(3, 237, 60, Frames::Stacked); }, Groups::Closed,
        { 150, 210 }, { 100, 200 } },
    { "fundamentals header, stretched by one pixel", 22, [] { return strip(3, 237, 57, Frames::Stacked); },
        Groups::Closed, { 650, 300 }, { 787, 300 } },
    { "emergency help", 23, [] { return strip(3, 208, 48, Frames::Stacked); }, Groups::Closed, { 650, 470 },
        { 600, 460 } },
    { "techniques item 2", 29, [] { return strip(3, 211, 42, Frames::Stacked); }, Groups::Open, { 150, 296 },
        { 100, 300 } },
    { "fundamentals item 2, 43 pixels below item 1", 40, [] { return strip(3, 211, 42, Frames::Stacked); },
        Groups::Open, { 650, 389 }, { 600, 413 } },
};

TEST_F(MainMenuTest, ALitControlShowsItsLitFrameAndItsPressedFrameWhileTheButtonIsHeld)
{
    for (const LookCase& row : LookCases) {
        SCOPED_TRACE(row.name);
        form->Images[row.slot] = row.picture();
        reset_menu(row.groups);
        // Before hovering, the probe must not show the lit frame.
        EXPECT_NE(back_pixel(row.probe.x, row.probe.y), frame_color(1)) << "idle controls are not drawn";
        tick_at(row.hover.x, row.hover.y);
        EXPECT_EQ(back_pixel(row.probe.x, row.probe.y), frame_color(1));
        // Press and one frame show frame 2; release and one frame return to frame 1.
        form->PaintBox1MouseDown(platform::Button::Left, row.hover.x, row.hover.y);
        form->Timer1Timer();
        EXPECT_EQ(back_pixel(row.probe.x, row.probe.y), frame_color(2));
        form->PaintBox1MouseUp(platform::Button::Left);
        form->Timer1Timer();
        EXPECT_EQ(back_pixel(row.probe.x, row.probe.y), frame_color(1));
    }
}

// With the panel unfolding at slide 3, a hovered item is lit but not yet drawn. The first tick
// brings the slide to 4 and five more bring it to 9, where the item's lit frame appears.
TEST_F(MainMenuTest, TheItemsOfAGroupAreDrawnOnlyOnceItsPanelHasUnfolded)
{
    form->slot_image(content::slot_after(content::Slot::GroupItems1, 1)) = strip(3, 211, 42, Frames::Stacked);
    reset_menu(Groups::Unfolding);
    tick_at(150, 296);
    EXPECT_EQ(form->MenuItemStates[1], Look::Lit);
    EXPECT_NE(back_pixel(100, 300), frame_color(1));
    for (int i = 0; i < 5; ++i)
        tick_at(150, 296);
    EXPECT_EQ(form->GroupSlide[0], 9);
    EXPECT_EQ(back_pixel(100, 300), frame_color(1));
}

// One state of the shared authors and exit picture, with the frame index expected at the probe.
struct SharedCase {
    const char* name;
    Look authors; // as the drawing step finds them
    Look exit;
    bool held;
    // Frame index in the five-frame strip: 1 for authors lit, 2 for authors held, 3 for exit lit,
    // 4 for exit held.
    int row; // -1: nothing drawn
};

constexpr SharedCase SharedCases[] = {
    { "authors lit", Look::Lit, Look::Idle, false, 1 },
    { "exit lit", Look::Idle, Look::Lit, false, 3 },
    { "both lit: exit covers authors", Look::Lit, Look::Lit, false, 3 },
    { "authors pressed, exit lit", Look::Pressed, Look::Lit, false, 3 },
    { "authors lit, held", Look::Lit, Look::Idle, true, 2 },
    { "both lit, held", Look::Lit, Look::Lit, true, 4 },
    { "neither", Look::Idle, Look::Idle, false, -1 },
};

TEST_F(MainMenuTest, TheAuthorsAndExitButtonsShareOnePictureAndTheExitIsDrawnLast)
{
    // Five stacked frames of 295 × 43 pixels stand in for the shared picture.
    form->slot_image(content::Slot::AuthorsExitButtons) = strip(5, 295, 43, Frames::Stacked);
    for (const SharedCase& row : SharedCases) {
        SCOPED_TRACE(row.name);
        reset_menu(Groups::Closed);
        form->MenuButtonStates[MenuButton::Authors] = row.authors;
        form->MenuButtonStates[MenuButton::Exit] = row.exit;
        // A held left button selects the held frame of whichever button is lit.
        form->LeftDown = row.held;
        // Forces the next build to draw the scene even though no look changed.
        form->NeedsRedraw = true;
        form->Scene0Build();
        // Wherever exit is lit it is drawn after authors, so its frame wins at the shared probe.
        EXPECT_EQ(back_pixel(600, 550), row.row >= 0 ? frame_color(row.row) : test::slot_color(1));
        // Left of the picture the menu backdrop of slot 1 shows.
        EXPECT_EQ(back_pixel(484, 550), test::slot_color(1)) << "nothing left of the picture";
        form->LeftDown = false;
    }
}

// A frame redraws the scene only when a control's look changes, on entering or leaving it, and
// never while the pointer rests.
TEST_F(MainMenuTest, OnlyAChangeOfLookRedrawsTheScene)
{
    struct Row {
        const char* name;
        Point point;
    };
    const Row rows[] = {
        { "techniques header", { 150, 210 } },
        { "techniques item 1", { 150, 254 } },
        { "fundamentals item 2", { 650, 389 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset_menu(Groups::Open);
        EXPECT_FALSE(redraws_at(Rest)) << "resting on nothing";
        EXPECT_TRUE(redraws_at(row.point)) << "entering the control";
        EXPECT_FALSE(redraws_at(row.point)) << "resting on it";
        EXPECT_FALSE(redraws_at(row.point)) << "still resting on it";
        EXPECT_TRUE(redraws_at(Rest)) << "leaving it";
        EXPECT_FALSE(redraws_at(Rest)) << "resting on nothing again";
    }
}

}
