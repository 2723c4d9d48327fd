// The exit screen: a confirmation panel over a frozen picture of the screen
// it was asked from; Yes ends the program, No goes back.

#include "extras/exit_screen.h"

#include "app/form1.h"

#include "content/screen_layout.h"
#include "platform/gfx/raster.h"
#include "platform/services/window.h"

#include <optional>

namespace {

using content::Look;
using content::Slot;

// Where the scene the exit screen was asked from had its exit button: the
// button is pressed in the snapshot, and the cursor lies on it.
constexpr platform::Rect MenuExitCorner { 600, 500, content::ScreenWidth, content::ScreenHeight };
constexpr platform::Rect ChapterExitCorner { 200, 0, 600, 100 };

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
    std::optional<ExitButton> result;
    if (Kind == FrameInput::Click) {
        if (on_yes(x, y)) {
            YesState = Look::Pressed;
            NeedsRedraw = true;
            result = ExitButton::Yes;
            m_services.window.close();
        }
        if (on_no(x, y)) {
            NoState = Look::Pressed;
            NeedsRedraw = true;
            result = ExitButton::No;
            NextScene = ReturnScene;
        }
    } else {
        if (on_yes(x, y)) {
            YesState = Look::Lit;
            result = ExitButton::Yes;
        }
        if (on_no(x, y)) {
            NoState = Look::Lit;
            result = ExitButton::No;
        }
    }
    ExitButtonHit = result;
    if (result != ExitButton::No && NoState != Look::Idle) {
        NoState = content::faded(NoState);
        NeedsRedraw = true;
    }
    if (result != ExitButton::Yes && YesState != Look::Idle) {
        YesState = content::faded(YesState);
        NeedsRedraw = true;
    }
    if (ExitButtonHitPrev != ExitButtonHit)
        NeedsRedraw = true;
    ExitButtonHitPrev = ExitButtonHit;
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
    // While the button is held a lit button looks pressed.
    auto cell = [&](Look look) { return content::dialog_button_cell(LeftDown ? Look::Pressed : look); };
    if (YesState != Look::Idle)
        blit_cell(Slot::YesButton, content::YesButtonPlace, cell(YesState));
    if (NoState != Look::Idle)
        blit_cell(Slot::NoButton, content::NoButtonPlace, cell(NoState));
    DrawCursor();
}
