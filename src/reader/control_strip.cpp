// The control strip under a picture or a video: back, and for clips step
// back, play, pause, stop, step forward and a seek bar with a knob.

#include "reader/control_strip.h"

#include "app/form1.h"

#include "platform/gfx/raster.h"
#include "platform/services/media_player.h"
#include "reader/reader_layout.h"

#include <cmath>
#include <optional>

using content::Look;
using content::Slot;

namespace {

struct StripButtonPlace {
    StripButton id;
    Slot slot;
    int left;
};

constexpr int ButtonTop = StripButtonTop;
constexpr int ButtonSize = StripButtonSize;
constexpr int button_left(int place)
{
    return StripButtonsLeft + ButtonSize * place;
}

// Left to right on the screen.
constexpr StripButtonPlace StripButtons[] = {
    { StripButton::Back, Slot::StripBack, button_left(0) },
    { StripButton::StepBack, Slot::StripStepBack, button_left(1) },
    { StripButton::Play, Slot::StripPlay, button_left(2) },
    { StripButton::Pause, Slot::StripPause, button_left(3) },
    { StripButton::Stop, Slot::StripStop, button_left(4) },
    { StripButton::StepForward, Slot::StripStepForward, button_left(5) },
};
// The picture view's back button, on the page surface.
constexpr platform::Rect PictureBackButton { 158, 347, 198, 387 };

// The seek bar: its hit region, and the track that the knob's left edge runs
// along, from SeekStart at the clip's start to SeekStart + SeekSpan at its end.
constexpr int SeekStart = SeekBar.left;
constexpr int SeekSpan = 230;
constexpr int TrackY = 460;
constexpr int KnobWidth = 10;
constexpr int KnobTop = 455;
constexpr int KnobBottom = 465;
// The backdrop patch that covers the old knob: 30×12 around it.
constexpr int KnobPatchLeft = SeekStart - 15;
constexpr int KnobPatchWidth = 30;
constexpr int KnobPatchTop = 454;
constexpr int KnobPatchBottom = 466;
constexpr platform::Pixel TrackGrey = 0x808080;

// The strip's backdrop in the video view: below the buttons, right of them,
// and above them (behind the seek bar), each from the backdrop's top-left.
constexpr platform::Rect StripBackdropPieces[]
    = { { 375, 520, 655, 542 }, { 615, 480, 655, 520 }, { 375, 440, 655, 480 } };

bool on_button(const StripButtonPlace& button, int x, int y)
{
    return x > button.left && x < button.left + ButtonSize && y > ButtonTop && y < ButtonTop + ButtonSize;
}

bool on_seek_bar(int x, int y)
{
    return SeekBar.holds_strictly(x, y);
}

int nearest_even(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Where a look's cell lies in a button's picture.
constexpr platform::Rect cell_of(Look look)
{
    int const cell = content::look_number(look);
    return { ButtonSize * cell, 0, ButtonSize * cell + ButtonSize, ButtonSize };
}

void draw_strip_cell(TForm1& form, const StripButtonPlace& button, Look look)
{
    platform::Rect const from = cell_of(look);
    form.Blit(button.slot, button.left, ButtonTop, button.left + ButtonSize, ButtonTop + ButtonSize,
        from.left, from.top, from.right, from.bottom);
}

// A button's look when the whole strip is drawn: the buttons of the player's
// mode pressed, a held step button pressed, the button under the cursor lit.
Look whole_strip_look(
    StripButton id, platform::PlayerMode mode, std::optional<StripButton> hover, bool left_down)
{
    Look const hovered = hover == id ? Look::Lit : Look::Idle;
    switch (id) {
    case StripButton::Play:
        return mode == platform::PlayerMode::Playing ? Look::Pressed : hovered;
    case StripButton::Pause:
        return mode == platform::PlayerMode::Paused ? Look::Pressed : hovered;
    case StripButton::Stop:
        return mode == platform::PlayerMode::Stopped ? Look::Pressed : hovered;
    case StripButton::StepBack:
    case StripButton::StepForward:
        return hover == id && left_down ? Look::Pressed : hovered;
    case StripButton::Back:
        break;
    }
    return hovered;
}

}

int TForm1::KnobLeft() const
{
    int const length = m_services.media_player.length();
    if (length <= 0)
        return SeekStart;
    return nearest_even(SeekStart + static_cast<double>(SeekSpan) * SeekPos / length);
}

int TForm1::PositionAt(int x) const
{
    int const length = m_services.media_player.length();
    if (length <= 0)
        return 0;
    return nearest_even(static_cast<double>(length) * (x - SeekStart) / SeekSpan);
}

void TForm1::StripClick()
{
    int const x = MouseX;
    int const y = MouseY;
    platform::MediaPlayer& player = m_services.media_player;
    if (ViewMode == View::Picture) {
        if (on_button(StripButtons[0], x, y)) {
            LinkAction = LinkKind::Page;
            LinkTarget.clear();
            CursorLocked = false;
            CursorLockedPrev = false;
            StripHover = StripButton::Back;
        }
        return;
    }
    if (ViewMode != View::Video)
        return;
    if (on_seek_bar(x, y)) {
        MediaChanged = true;
        bool const was_playing = player.mode() == platform::PlayerMode::Playing;
        if (player.pause() && player.stop()) {
            SeekPos = PositionAt(x);
            if (player.set_position(SeekPos) && was_playing)
                (void)player.play();
        }
    }
    for (const StripButtonPlace& button : StripButtons) {
        if (!on_button(button, x, y))
            continue;
        MediaChanged = true;
        switch (button.id) {
        case StripButton::Back:
            LinkAction = LinkKind::Page;
            LinkTarget.clear();
            StopVideo();
            CursorLocked = false;
            CursorLockedPrev = false;
            break;
        case StripButton::Play:
            (void)player.play();
            break;
        case StripButton::Pause:
            (void)player.pause();
            break;
        case StripButton::Stop:
            if (player.pause() && player.stop())
                (void)player.set_position(player.start());
            break;
        case StripButton::StepBack:
            if (player.stop())
                (void)player.back();
            break;
        case StripButton::StepForward:
            if (player.stop())
                (void)player.step();
            break;
        }
        StripHover = button.id;
    }
}

void TForm1::StripHoverStep()
{
    int const x = MouseX;
    int const y = MouseY;
    if (ViewMode == View::Video && LeftDown && on_seek_bar(x, y)) {
        MediaChanged = true;
        SeekPos = PositionAt(x);
    }
    if (ViewMode == View::Picture) {
        if (on_button(StripButtons[0], x, y))
            StripHover = StripButton::Back;
    } else if (ViewMode == View::Video) {
        for (const StripButtonPlace& button : StripButtons) {
            if (on_button(button, x, y))
                StripHover = button.id;
        }
    }
}

bool TForm1::StripDrawnWhole() const
{
    return StripHover != StripHoverPrev || LeftDown || MediaChanged || ModeTicks < 5;
}

void TForm1::DrawStrip()
{
    if (ViewMode == View::Picture) {
        Look const look = StripHover == StripButton::Back ? Look::Lit : Look::Idle;
        platform::copy_rect(PageBitmap, PictureBackButton, slot_image(Slot::StripBack), cell_of(look));
        return;
    }
    if (ViewMode != View::Video)
        return;
    if (StripDrawnWhole())
        draw_whole_strip();
    else
        draw_strip_changes();
}

void TForm1::draw_whole_strip()
{
    platform::MediaPlayer& player = m_services.media_player;
    platform::PlayerMode const mode = player.mode();
    for (const StripButtonPlace& button : StripButtons) {
        Look const look = whole_strip_look(button.id, mode, StripHover, LeftDown);
        if (button.id == StripButton::Pause)
            PauseFrame = look;
        draw_strip_cell(*this, button, look);
    }
    for (platform::Rect const& piece : StripBackdropPieces)
        Blit(Slot::Backdrop, piece.left, piece.top, piece.right, piece.bottom, 0, 0, piece.width(),
            piece.height());
    if (!LeftDown)
        SeekPos = player.position();
    draw_seek_track();
}

// Between whole strips: the play and pause buttons where their looks changed,
// and every tenth frame the knob.
void TForm1::draw_strip_changes()
{
    platform::MediaPlayer& player = m_services.media_player;
    platform::PlayerMode const mode = player.mode();
    EraseCursor();
    if (mode == platform::PlayerMode::Playing)
        draw_strip_cell(*this, StripButtons[2], Look::Pressed);
    Look const pause = mode == platform::PlayerMode::Paused ? Look::Pressed
        : StripHover == StripButton::Pause                  ? Look::Lit
                                                            : Look::Idle;
    if (PauseFrame != pause)
        draw_strip_cell(*this, StripButtons[3], pause);
    PauseFrame = pause;
    if (ModeTicks % 10 == 0) {
        int const length = player.length();
        double const offset = length > 0 ? static_cast<double>(SeekSpan) * SeekPos / length : 0.0;
        Blit(Slot::Backdrop, nearest_even(KnobPatchLeft + offset), KnobPatchTop,
            nearest_even(KnobPatchLeft + KnobPatchWidth + offset), KnobPatchBottom, 0, 0, 20, 12);
        if (!LeftDown)
            SeekPos = player.position();
        draw_seek_track();
    }
}

void TForm1::draw_seek_track()
{
    platform::draw_line(Image1, { SeekBar.left, TrackY }, { SeekBar.right, TrackY }, TrackGrey, 3);
    int const k = KnobLeft();
    platform::draw_rectangle(
        Image1, { k, KnobTop, k + KnobWidth, KnobBottom }, TrackGrey, 3, platform::to_pixel(BackdropColor));
}
