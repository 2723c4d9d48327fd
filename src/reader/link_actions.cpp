// Link actions: a pending page, picture or video link is carried out at the
// end of the chapter's input step; clips loop until their view is closed.

#include "app/form1.h"

#include "platform/bmp.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/media_player.h"
#include "platform/pointer.h"
#include "platform/raster.h"

namespace {

constexpr platform::Rect PictureArea { 78, 47, 478, 347 };
constexpr platform::Rect VideoPanel { 335, 200, 655, 440 };
constexpr platform::Point StripPoint { 460, 485 };

}

void TForm1::HLHandler()
{
    int const action = LinkAction;
    // Whatever happens below, the action is carried out once only.
    LinkAction = 0;
    if (action == 1) {
        if (!LinkTarget.empty()) {
            if (auto path = DataFile(TextDir, LinkTarget)) {
                LoadPage(*path, LinkLine / 25);
                ViewMode = ViewPage;
            }
        } else {
            ResetPage();
            ViewMode = ViewPage;
        }
    } else if (action == 2) {
        auto path = DataFile(GraphDir, LinkTarget);
        if (!path)
            return;
        platform::Bitmap picture;
        try {
            picture = platform::load_bmp(*path);
        } catch (const platform::Error& error) {
            platform::log_error(error.what());
            return;
        }
        platform::copy_rect(PageBitmap, { 0, 0, 556, 409 }, Images[15], { 0, 0, 556, 409 });
        m_services.pointer.set_position(StripPoint);
        PictureBitmap = std::move(picture);
        platform::copy_rect(PageBitmap, PictureArea, PictureBitmap, PictureBitmap.rect());
        ViewMode = ViewPicture;
        CursorLocked = true;
        ModeTicks = 0;
    } else if (action == 3) {
        if (VideoDir == platform::no_video_folder)
            return;
        auto path = DataFile(VideoDir, LinkTarget);
        if (!path)
            return;
        platform::MediaPlayer& player = m_services.media_player;
        player.close();
        if (!player.open(*path)) {
            platform::log_error("the clip " + *path + " cannot be opened");
            return;
        }
        player.set_display_rect(VideoPanel);
        if (!player.play()) {
            platform::log_error("the clip " + *path + " cannot be played");
            player.close();
            return;
        }
        platform::copy_rect(PageBitmap, { 0, 0, 556, 409 }, Images[15], { 0, 0, 556, 409 });
        m_services.pointer.set_position(StripPoint);
        CursorLocked = true;
        ModeTicks = 0;
        SkipNextClick = true;
        ViewMode = ViewVideo;
    }
}

void TForm1::StopVideo()
{
    platform::MediaPlayer& player = m_services.media_player;
    // Closed even when stopping fails, so that no clip plays on unseen.
    (void)player.stop();
    player.close();
    Panel1Visible = false;
    LinkAction = 1;
    HoverLink = NoneHit;
}

void TForm1::MediaPlayer1Notify()
{
    platform::MediaPlayer& player = m_services.media_player;
    if (player.mode() == platform::PlayerMode::Stopped && player.position() >= player.length() - 5) {
        if (player.set_position(player.start()))
            (void)player.play();
    }
    if (player.mode() == platform::PlayerMode::Playing)
        CursorLocked = true;
    MediaChanged = true;
    player.set_notify(true);
}
