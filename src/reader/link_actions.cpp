// Link actions: a pending page, picture or video link is carried out at the
// end of the chapter's input step; clips loop until their view is closed.

#include "app/form1.h"

#include "platform/error.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/raster.h"
#include "platform/log.h"
#include "platform/services/media_player.h"
#include "platform/services/pointer.h"
#include "reader/page_layout.h"
#include "reader/reader_layout.h"

#include <exception>
#include <string>

namespace {

// Where a picture is shown on the page surface, stretched to fit.
constexpr platform::Rect PictureArea { 78, 47, 478, 347 };

}

void TForm1::HLHandler()
{
    LinkKind const action = LinkAction;
    // Whatever happens below, the action is carried out once only.
    LinkAction = LinkKind::None;
    if (action == LinkKind::Page) {
        if (!LinkTarget.empty()) {
            if (auto path = DataFile(TextDir, LinkTarget)) {
                leave_view();
                LoadPage(*path, LinkLine / LinesPerPage);
                ViewMode = View::Page;
            }
            // Words to mark were for that page only.
            m_pending_marks.clear();
        } else {
            ResetPage();
            ViewMode = View::Page;
        }
    } else if (action == LinkKind::Picture || action == LinkKind::Video) {
        // The press that found the file broken is still held: not again.
        if (LeftDown && action == m_failed_link_kind && LinkTarget == m_failed_link_target)
            return;
        m_failed_link_kind = LinkKind::None;
        m_failed_link_target.clear();
        if (action == LinkKind::Picture)
            open_picture();
        else
            open_video();
    }
}

void TForm1::leave_view()
{
    if (ViewMode == View::Video) {
        StopVideo();
        // StopVideo asks for the page text; the page chosen now replaces it.
        LinkAction = LinkKind::None;
    }
    if (ViewMode == View::Picture || ViewMode == View::Video) {
        CursorLocked = false;
        CursorLockedPrev = false;
    }
}

void TForm1::open_picture()
{
    auto path = DataFile(GraphDir, LinkTarget);
    if (!path)
        return;
    platform::Bitmap picture;
    try {
        picture = platform::load_bmp(*path);
    } catch (const std::exception& error) {
        // Whatever the reason (a malformed file, no memory for it), the
        // picture cannot be shown and the page stays as it is.
        std::string const reason = dynamic_cast<const platform::Error*>(&error)
            ? error.what()
            : "рисунок " + *path + " не читается: " + error.what();
        platform::log_error(reason);
        m_failed_link_kind = LinkKind::Picture;
        m_failed_link_target = LinkTarget;
        return;
    }
    platform::copy_rect(PageBitmap, PageRect, slot_image(content::Slot::Backdrop), PageRect);
    m_services.pointer.set_position(StripPoint);
    PictureBitmap = std::move(picture);
    platform::copy_rect(PageBitmap, PictureArea, PictureBitmap, PictureBitmap.rect());
    ViewMode = View::Picture;
    CursorLocked = true;
    ModeTicks = 0;
}

void TForm1::open_video()
{
    if (VideoDir == platform::no_video_folder)
        return;
    auto path = DataFile(VideoDir, LinkTarget);
    if (!path)
        return;
    platform::MediaPlayer& player = m_services.media_player;
    player.close();
    auto refuse = [&](std::string_view why) {
        platform::log_error("видео " + *path + " не " + std::string(why));
        player.close();
        m_failed_link_kind = LinkKind::Video;
        m_failed_link_target = LinkTarget;
    };
    if (!player.open(*path))
        return refuse("открывается");
    player.set_display_rect(VideoPanel);
    if (!player.play())
        return refuse("воспроизводится");
    platform::copy_rect(PageBitmap, PageRect, slot_image(content::Slot::Backdrop), PageRect);
    m_services.pointer.set_position(StripPoint);
    CursorLocked = true;
    ModeTicks = 0;
    SkipNextClick = true;
    ViewMode = View::Video;
}

void TForm1::StopVideo()
{
    platform::MediaPlayer& player = m_services.media_player;
    // Closed even when stopping fails, so that no clip plays on unseen.
    (void)player.stop();
    player.close();
    Panel1Visible = false;
    LinkAction = LinkKind::Page;
    HoverLink.reset();
}

void TForm1::MediaPlayer1Notify()
{
    platform::MediaPlayer& player = m_services.media_player;
    bool const at_end
        = player.mode() == platform::PlayerMode::Stopped && player.position() >= player.length() - 5;
    if (at_end && ViewMode == View::Video && !player.has_shown_picture()) {
        // Played to its end without a single picture: the clip cannot be
        // played, and looping it would only restart it again and again.
        platform::log_error("в видео " + LinkTarget + " нет ни одного кадра, который можно показать");
        StopVideo();
        LinkTarget.clear();
        CursorLocked = false;
        CursorLockedPrev = false;
        // No press or key leaves this view, so nothing else asks for the
        // whole screen: without it the page would stay hidden behind the
        // dimmed view and its strip.
        NeedsRedraw = true;
        return;
    }
    if (at_end) {
        if (player.set_position(player.start()))
            (void)player.play();
    }
    if (player.mode() == platform::PlayerMode::Playing)
        CursorLocked = true;
    MediaChanged = true;
    player.set_notify(true);
}
