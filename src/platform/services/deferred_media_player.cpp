#include "platform/services/deferred_media_player.h"

#include "platform/log.h"

namespace platform {

DeferredMediaPlayer::DeferredMediaPlayer(Factory factory)
    : m_factory(std::move(factory))
{
}

DeferredMediaPlayer::~DeferredMediaPlayer()
{
    if (m_making.joinable())
        m_making.join();
}

void DeferredMediaPlayer::prepare()
{
    if (m_player || m_making.joinable())
        return;
    m_making = std::thread([this] { m_made_ahead.player = m_factory(m_made_ahead.error); });
}

std::unique_ptr<MediaPlayer> DeferredMediaPlayer::take_player(std::string& error)
{
    if (!m_making.joinable())
        return m_factory(error);
    // A clip is being opened: only now is the making waited for.
    m_making.join();
    error = std::move(m_made_ahead.error);
    return std::move(m_made_ahead.player);
}

bool DeferredMediaPlayer::open(const std::string& path)
{
    if (!m_player) {
        std::string error;
        m_player = take_player(error);
        if (!m_player) {
            if (!m_warned)
                log_warning("видео не воспроизводится: " + error);
            m_warned = true;
            return false;
        }
        if (m_notify_handler)
            m_player->set_notify_handler(m_notify_handler);
        m_player->set_notify(m_notify_next);
    }
    return m_player->open(path);
}

void DeferredMediaPlayer::close()
{
    if (m_player)
        m_player->close();
}

bool DeferredMediaPlayer::is_open() const
{
    return m_player && m_player->is_open();
}

void DeferredMediaPlayer::set_display_rect(Rect rect)
{
    if (m_player)
        m_player->set_display_rect(rect);
}

bool DeferredMediaPlayer::play()
{
    return m_player && m_player->play();
}

bool DeferredMediaPlayer::stop()
{
    return m_player && m_player->stop();
}

bool DeferredMediaPlayer::pause()
{
    return m_player && m_player->pause();
}

bool DeferredMediaPlayer::step()
{
    return m_player && m_player->step();
}

bool DeferredMediaPlayer::back()
{
    return m_player && m_player->back();
}

int DeferredMediaPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}

bool DeferredMediaPlayer::set_position(int frame)
{
    return m_player && m_player->set_position(frame);
}

int DeferredMediaPlayer::length() const
{
    return m_player ? m_player->length() : 0;
}

int DeferredMediaPlayer::start() const
{
    return m_player ? m_player->start() : 0;
}

PlayerMode DeferredMediaPlayer::mode() const
{
    return m_player ? m_player->mode() : PlayerMode::NotReady;
}

bool DeferredMediaPlayer::has_shown_picture() const
{
    return m_player && m_player->has_shown_picture();
}

void DeferredMediaPlayer::set_notify(bool on)
{
    if (m_player)
        m_player->set_notify(on);
    else
        m_notify_next = on;
}

void DeferredMediaPlayer::set_notify_handler(std::function<void()> handler)
{
    if (m_player)
        m_player->set_notify_handler(std::move(handler));
    else
        m_notify_handler = std::move(handler);
}

void DeferredMediaPlayer::poll(Bitmap& front, DirtyRects& damage, Painting painting)
{
    if (m_player)
        m_player->poll(front, damage, painting);
}

bool DeferredMediaPlayer::play_and_wait(
    Bitmap& front, DirtyRects& damage, const std::function<void()>& present)
{
    return m_player && m_player->play_and_wait(front, damage, present);
}

}
