// The frame loop: ticks and mouse events sample the cursor and make frames;
// each frame runs the scene's input and drawing steps and shows the result.

#include "app/form1.h"

#include "navigation/scene_ids.h"
#include "platform/gfx/raster.h"
#include "platform/services/pointer.h"
#include "platform/services/wave_player.h"
#include "reader/reader_layout.h"

#include <algorithm>
#include <array>

using platform::CopyMode;
using platform::Rect;

namespace {

// Everything around the video window.
constexpr std::array<Rect, 4> VideoPieces = platform::pieces_around(VideoPanel, content::ScreenRect);

// The cursor sheet's cells, and the pixel of a cell that lies under the pointer.
constexpr int CursorWidth = content::slot_picture(content::Slot::Cursor).cell.width;
constexpr int CursorHeight = content::slot_picture(content::Slot::Cursor).cell.height;
constexpr int HotSpotX = content::CursorHotSpot.x;
constexpr int HotSpotY = content::CursorHotSpot.y;

}

void TForm1::SampleCursor()
{
    SampleCursorAt(m_services.pointer.position());
}

void TForm1::SampleCursorAt(platform::Point p)
{
    if (!CursorLocked) {
        MouseX = p.x;
        MouseY = p.y;
        return;
    }
    Rect const hold = ViewMode == View::Video ? VideoStripHold : PictureStripHold;
    MouseX = std::clamp(p.x, hold.left, hold.right - 1);
    MouseY = std::clamp(p.y, hold.top, hold.bottom - 1);
    if (p.x != MouseX || p.y != MouseY)
        m_services.pointer.set_position({ MouseX, MouseY });
}

// While it lives the form's pointer stands outside the screen, where the
// scenes' input steps find nothing; then it is back where it was.
class PointerAway {
public:
    PointerAway(TForm1& form, bool away)
        : m_form(form)
        , m_away(away)
        , m_x(form.MouseX)
        , m_y(form.MouseY)
    {
        if (m_away) {
            m_form.MouseX = -content::ScreenWidth;
            m_form.MouseY = -content::ScreenHeight;
        }
    }
    ~PointerAway()
    {
        if (m_away) {
            m_form.MouseX = m_x;
            m_form.MouseY = m_y;
        }
    }
    PointerAway(const PointerAway&) = delete;
    PointerAway& operator=(const PointerAway&) = delete;

private:
    TForm1& m_form;
    bool m_away;
    int m_x;
    int m_y;
};

static bool held_click(const TForm1& form)
{
    return form.LeftDown && is_page_reading_scene(form.CurScene) && form.ViewMode != View::Video
        && form.MouseX < VideoStrip.right;
}

void TForm1::Timer1Timer()
{
    SampleCursor();
    if (!LoopActive)
        return;
    RenderFrame(held_click(*this) ? FrameInput::Click : FrameInput::Idle);
}

void TForm1::PaintBox1MouseMove(platform::Point at)
{
    SampleCursorAt(at);
    if (!LoopActive)
        return;
    if (held_click(*this))
        RenderFrame(FrameInput::Click);
    else if (LeftDown && CurScene >= 1 && ViewMode != View::Video)
        RenderFrame(FrameInput::Idle);
    else
        RenderFrame(FrameInput::Move);
}

void TForm1::PaintBox1Click()
{
    SampleCursor();
    // A double click's second press brings its click before its mouse down:
    // it belongs to whoever had the first press.
    if (!LeftDown)
        m_click_before_press = true;
    m_layer_click = m_press_owner == PressOwner::Layer;
    if (LoopActive)
        RenderFrame(SkipNextClick ? FrameInput::Move : FrameInput::Click);
}

void TForm1::PaintBox1MouseDown(platform::Button button, int x, int y)
{
    // The side buttons go back and forward through the pages jumped to.
    if (button == platform::Button::Back || button == platform::Button::Forward) {
        reading_button(button);
        return;
    }
    CursorDrawnX = MouseX;
    CursorDrawnY = MouseY;
    if (button == platform::Button::Left) {
        m_services.audio.play();
        MouseX = x;
        MouseY = y;
        LeftDown = true;
        if (!m_click_before_press)
            m_press_owner = m_layers.open() ? PressOwner::Layer : PressOwner::Scene;
        m_click_before_press = false;
    }
    NeedsRedraw = true;
}

void TForm1::PaintBox1MouseUp(platform::Button button)
{
    if (ViewMode == View::Video)
        SkipNextClick = false;
    NeedsRedraw = true;
    if (button == platform::Button::Left) {
        LeftDown = false;
        m_print_press_used = false;
        m_failed_link_kind = LinkKind::None;
        m_failed_link_target.clear();
    }
}

void TForm1::RenderFrame(FrameInput Kind)
{
    // A page asked for since the last frame opens before this one begins.
    serve_page_request();
    SceneTicks += 1;
    CurScene = NextScene;
    ModeTicks += 1;
    Recalc(Kind);
    BuildImage();
    Flip();
    CursorLockedPrev = CursorLocked;
    bool const panel_shown = ViewMode == View::Video;
    if (panel_shown && !Panel1Visible) {
        // The video panel is black until the clip's first frame arrives.
        platform::fill_rect(PaintBox1, VideoPanel, platform::black_pixel);
        m_front_stale = true;
    }
    Panel1Visible = panel_shown;
    if (NextScene == SceneExit && CurScene != SceneExit) {
        platform::Bitmap& snapshot = slot_image(content::Slot::ExitSnapshot);
        if (snapshot.width() != content::ScreenWidth || snapshot.height() != content::ScreenHeight)
            snapshot.resize(content::ScreenWidth, content::ScreenHeight);
        platform::copy_rect(snapshot, content::ScreenRect, Image1, content::ScreenRect);
    }
    if (NextScene != CurScene)
        AnClick();
    MediaChanged = false;
}

void TForm1::Recalc(FrameInput Kind)
{
    CursorColumn = LeftDown ? 1 : 0;
    bool const covered = m_layers.open() != nullptr;
    FrameInput const scene_input = layer_recalc(Kind);
    {
        // Under a layer the scene finds nothing under the pointer.
        PointerAway const away(*this, covered);
        if (CurScene == SceneMainMenu)
            Scene0Recalc(scene_input);
        else if (is_chapter_scene(CurScene))
            Scene1Recalc(scene_input);
        else if (CurScene == SceneAtlas)
            AtlasRecalc(scene_input);
        else if (CurScene == SceneExit)
            FinalRecalc(scene_input);
    }
    MarqueeStep();
}

void TForm1::BuildImage()
{
    if (CurScene == SceneMainMenu)
        Scene0Build();
    else if (is_chapter_scene(CurScene))
        Scene1Build();
    else if (CurScene == SceneAtlas)
        AtlasBuild();
    else if (CurScene == SceneExit)
        FinalBuild();
}

void TForm1::Flip()
{
    // Only pixels that differ reach the front surface and count as changed
    // there: a full frame drawn again the same costs the screen nothing.
    if (ViewMode != View::Video) {
        // Only what was drawn since the last frame can differ between the two surfaces.
        if (m_front_stale || BackDamage.is_full()) {
            platform::copy_changes(PaintBox1, Image1, Image1.rect());
            m_front_stale = false;
        } else {
            for (std::size_t i = 0; i < BackDamage.size(); ++i)
                platform::copy_changes(PaintBox1, Image1, BackDamage[i]);
        }
    } else {
        if (ModeTicks < 4) {
            for (Rect const& piece : VideoPieces)
                platform::copy_changes(PaintBox1, Image1, piece);
        } else {
            platform::copy_changes(PaintBox1, Image1, VideoStrip);
        }
        // The video window on the screen now belongs to the player.
        m_front_stale = true;
    }
    BackDamage.clear();
    NeedsRedraw = false;
}

void TForm1::Blit(content::Slot slot, int dl, int dt, int dr, int db, int sl, int st, int sr, int sb)
{
    platform::copy_rect(
        Image1, { dl, dt, dr, db }, slot_image(slot), { sl, st, sr, sb }, Image1.canvas().copy_mode);
}

void TForm1::blit_cell(content::Slot slot, Rect place, int cell)
{
    Rect const from = content::cell_in(content::slot_picture(slot), cell);
    Blit(
        slot, place.left, place.top, place.right, place.bottom, from.left, from.top, from.right, from.bottom);
}

void TForm1::blit_same_place(content::Slot slot, Rect area)
{
    Blit(slot, area.left, area.top, area.right, area.bottom, area.left, area.top, area.right, area.bottom);
}

void TForm1::EraseCursor()
{
    platform::copy_rect(Image1,
        { CursorDrawnX - HotSpotX, CursorDrawnY - HotSpotY, CursorDrawnX - HotSpotX + CursorWidth,
            CursorDrawnY - HotSpotY + CursorHeight },
        CursorUnder, { 0, 0, CursorWidth, CursorHeight });
}

void TForm1::DrawCursor()
{
    Rect const cell { MouseX - HotSpotX, MouseY - HotSpotY, MouseX - HotSpotX + CursorWidth,
        MouseY - HotSpotY + CursorHeight };
    int const c = CursorColumn;
    platform::copy_rect(CursorUnder, { 0, 0, CursorWidth, CursorHeight }, Image1, cell);
    {
        // The mask ANDed, the picture ORed; the back buffer's copy mode is as it was afterwards.
        platform::CanvasSaver const saver(Image1);
        Image1.canvas().copy_mode = CopyMode::And;
        Blit(content::Slot::Cursor, cell.left, cell.top, cell.right, cell.bottom, CursorWidth * c, CursorHeight,
            CursorWidth * c + CursorWidth, 2 * CursorHeight);
        Image1.canvas().copy_mode = CopyMode::Or;
        Blit(content::Slot::Cursor, cell.left, cell.top, cell.right, cell.bottom, CursorWidth * c, 0,
            CursorWidth * c + CursorWidth, CursorHeight);
    }
    CursorDrawnX = MouseX;
    CursorDrawnY = MouseY;
    m_cursor_drawn_column = c;
}

bool TForm1::CursorStaysDrawn(Rect repainted) const
{
    // Erasing and drawing again the same cursor over an unchanged background
    // would give the very same pixels.
    Rect const cell { CursorDrawnX - HotSpotX, CursorDrawnY - HotSpotY, CursorDrawnX - HotSpotX + CursorWidth,
        CursorDrawnY - HotSpotY + CursorHeight };
    return MouseX == CursorDrawnX && MouseY == CursorDrawnY && CursorColumn == m_cursor_drawn_column
        && !cell.intersects(repainted);
}
