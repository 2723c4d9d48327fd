// The exit screen: a confirmation panel over a frozen picture of the screen
// it was asked from; Yes ends the program, No goes back.

#include "app/form1.h"

#include "content/screen_layout.h"
#include "platform/gfx/raster.h"
#include "platform/services/window.h"

namespace {

using content::Slot;

// Where the scene the exit screen was asked from had its exit button: the
// button is pressed in the snapshot, and the cursor lies on it.
constexpr platform::Rect MenuExitCorner { 600, 500, content::ScreenWidth, content::ScreenHeight };
constexpr platform::Rect ChapterExitCorner { 200, 0, 600, 100 };

constexpr int ResultYes = 0;
constexpr int ResultNo = 1;

bool on_yes(int x, int y)
{
    return x > 299 && x < 371 && y > 338 && y < 376;
}
bool on_no(int x, int y)
{
    return x > 431 && x < 504 && y > 338 && y < 376;
}

}

void TForm1::FinalRecalc(FrameInput Kind)
{
    int const x = MouseX;
    int const y = MouseY;
    int result = NoneHit;
    if (Kind == FrameInput::Click) {
        if (on_yes(x, y)) {
            YesState = 2;
            NeedsRedraw = true;
            result = ResultYes;
            m_services.window.close();
        }
        if (on_no(x, y)) {
            NoState = 2;
            NeedsRedraw = true;
            result = ResultNo;
            NextScene = ReturnScene;
        }
    } else {
        if (on_yes(x, y)) {
            YesState = 1;
            result = ResultYes;
        }
        if (on_no(x, y)) {
            NoState = 1;
            result = ResultNo;
        }
    }
    HitButton = result;
    if (result != ResultNo && NoState > 0) {
        NoState -= 1;
        NeedsRedraw = true;
    }
    if (result != ResultYes && YesState > 0) {
        YesState -= 1;
        NeedsRedraw = true;
    }
    if (LastHitButton != HitButton)
        NeedsRedraw = true;
    LastHitButton = HitButton;
}

void TForm1::FinalBuild()
{
    if (!NeedsRedraw) {
        EraseCursor();
        DrawCursor();
        return;
    }
    platform::Bitmap& backdrop = slot_image(Slot::ExitSnapshot);
    // Take the pressed exit button and the cursor over it out of the frozen picture.
    if (ReturnScene == SceneMainMenu)
        platform::copy_rect(backdrop, MenuExitCorner, slot_image(Slot::MenuBackground), MenuExitCorner);
    else if (is_chapter_return_scene(ReturnScene))
        platform::copy_rect(
            backdrop, ChapterExitCorner, slot_image(Slot::ChapterBackground), ChapterExitCorner);
    blit_same_place(Slot::ExitSnapshot, content::ScreenRect);
    const platform::Bitmap& panel = slot_image(Slot::ExitDialog);
    platform::Rect const dialog = content::centred_on_screen({ panel.width(), panel.height() });
    Blit(Slot::ExitDialog, dialog.left, dialog.top, dialog.right, dialog.bottom, 0, 0, panel.width(),
        panel.height());
    if (YesState > 0)
        blit_cell(Slot::YesButton, content::YesButtonPlace, LeftDown ? 1 : YesState - 1);
    if (NoState > 0)
        blit_cell(Slot::NoButton, content::NoButtonPlace, LeftDown ? 1 : NoState - 1);
    DrawCursor();
}
