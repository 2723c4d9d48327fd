#pragma once

#include "platform/services/media_player.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// A media player made on the first open(), or ahead of it on a thread of its
// own (prepare()), so that the clip decoding libraries are loaded only once
// the program is up. Until then it answers as a player with no clip open;
// the notification handler and an armed notification are handed to the
// player when it is taken into use. When the player cannot be made, open()
// fails as for a clip that cannot be opened (one warning in the log) and the
// next open() tries again.
class DeferredMediaPlayer final : public MediaPlayer {
public:
    // Makes the player, or returns null with `error` saying why.
    using Factory = std::function<std::unique_ptr<MediaPlayer>(std::string& error)>;

    explicit DeferredMediaPlayer(Factory factory);
    // Waits for a player still being made.
    ~DeferredMediaPlayer() override;

    DeferredMediaPlayer(const DeferredMediaPlayer&) = delete;
    DeferredMediaPlayer& operator=(const DeferredMediaPlayer&) = delete;

    // Starts making the player on a thread of its own; only open() waits for
    // it. Harmless when the player is made or being made.
    void prepare() override;

    bool open(const std::string& path) override;
    void close() override;
    bool is_open() const override;
    void set_display_rect(Rect rect) override;

    bool play() override;
    bool stop() override;
    bool pause() override;
    bool step() override;
    bool back() override;

    int position() const override;
    bool set_position(int frame) override;
    int length() const override;
    int start() const override;
    PlayerMode mode() const override;
    bool has_shown_picture() const override;

    void set_notify(bool on) override;
    void set_notify_handler(std::function<void()> handler) override;

    void poll(Bitmap& front, DirtyRects& damage, Painting painting) override;
    bool play_and_wait(Bitmap& front, DirtyRects& damage, const std::function<void()>& present) override;

    // Whether the player has been made.
    bool made() const { return m_player != nullptr; }

private:
    // The player to take into use: the one made ahead, or one made now.
    std::unique_ptr<MediaPlayer> take_player(std::string& error);

    Factory const m_factory;
    std::unique_ptr<MediaPlayer> m_player;
    std::function<void()> m_notify_handler;
    bool m_notify_next { false };
    bool m_warned { false };

    // The making thread's, until open() has joined it.
    struct Made {
        std::unique_ptr<MediaPlayer> player;
        std::string error;
    };
    Made m_made_ahead;
    std::thread m_making; // last: joined before the rest goes
};

}
