// The exit screen: a confirmation panel over a frozen picture of the screen
// it was asked from; Yes ends the program, No goes back.

#include "app/form1.h"

#include "platform/gfx/raster.h"
#include "platform/services/window.h"

namespace {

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
    platform::Bitmap& backdrop = Images[45];
    // Take the pressed exit button and the cursor over it out of the frozen picture.
    if (ReturnScene == SceneMainMenu)
        platform::copy_rect(backdrop, { 600, 500, 800, 600 }, Images[1], { 600, 500, 800, 600 });
    else if (is_chapter_return_scene(ReturnScene))
        platform::copy_rect(backdrop, { 200, 0, 600, 100 }, Images[2], { 200, 0, 600, 100 });
    Blit(45, 0, 0, 800, 600, 0, 0, 800, 600);
    const platform::Bitmap& panel = Images[42];
    int const left = 800 / 2 - panel.width() / 2;
    int const top = 600 / 2 - panel.height() / 2;
    Blit(42, left, top, left + panel.width(), top + panel.height(), 0, 0, panel.width(), panel.height());
    if (YesState > 0) {
        int const band = LeftDown ? 1 : YesState - 1;
        Blit(43, 291, 332, 376, 383, 0, 51 * band, 85, 51 * band + 51);
    }
    if (NoState > 0) {
        int const band = LeftDown ? 1 : NoState - 1;
        Blit(44, 422, 332, 507, 381, 0, 49 * band, 85, 49 * band + 49);
    }
    DrawCursor();
}
