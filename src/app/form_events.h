#pragma once

#include "app/form1.h"
#include "platform/services/event_sink.h"

namespace platform {
class MediaPlayer;
}

// Hands the event loop's events to the form's handlers.
class FormEvents final : public platform::EventSink {
public:
    FormEvents(TForm1& form, platform::MediaPlayer& media_player, platform::Bitmap& front,
        platform::DirtyRects& front_damage)
        : m_form(form)
        , m_media_player(media_player)
        , m_front(front)
        , m_front_damage(front_damage)
    {
    }

    void mouse_down(platform::Button button, platform::Point at) override
    {
        m_form.PaintBox1MouseDown(button, at.x, at.y);
    }
    void mouse_up(platform::Button button, platform::Point) override { m_form.PaintBox1MouseUp(button); }
    void mouse_move(platform::Point at) override { m_form.PaintBox1MouseMove(at); }
    void click() override { m_form.PaintBox1Click(); }
    void mouse_wheel(int steps) override { m_form.PaintBox1MouseWheel(steps); }
    void key_down(platform::KeyCode key, platform::KeyMods mods) override { m_form.FormKeyDown(key, mods); }
    void key_press(std::uint8_t character) override { m_form.FormKeyPress(character); }
    bool frame_timer_enabled() const override { return m_form.Timer1Enabled; }
    void frame_timer() override { m_form.Timer1Timer(); }
    void idle_timer() override { m_form.DXTimer1Timer(); }
    bool loading_timer_enabled() const override { return m_form.Timer2Enabled; }
    void loading_timer() override { m_form.Timer2Timer(); }
    void media_poll() override;
    void first_frame_shown() override;

private:
    TForm1& m_form;
    platform::MediaPlayer& m_media_player;
    platform::Bitmap& m_front;
    platform::DirtyRects& m_front_damage;
};
