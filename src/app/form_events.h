#pragma once

#include "app/form1.h"
#include "platform/event_sink.h"

namespace platform {
class MediaPlayer;
}

// Hands the event loop's events to the form's handlers.
class FormEvents final : public platform::EventSink {
public:
    FormEvents(TForm1& form, platform::MediaPlayer& media_player)
        : m_form(form)
        , m_media_player(media_player)
    {
    }

    void mouse_down(platform::Button button, platform::Point at) override
    {
        m_form.PaintBox1MouseDown(to_form(button), at.x, at.y);
    }
    void mouse_up(platform::Button button, platform::Point) override
    {
        m_form.PaintBox1MouseUp(to_form(button));
    }
    void mouse_move() override { m_form.PaintBox1MouseMove(); }
    void click() override { m_form.PaintBox1Click(); }
    void key_down(int virtual_key) override { m_form.FormKeyDown(virtual_key); }
    void key_press(std::uint8_t character) override { m_form.FormKeyPress(character); }
    bool frame_timer_enabled() const override { return m_form.Timer1Enabled; }
    void frame_timer() override { m_form.Timer1Timer(); }
    void idle_timer() override { m_form.DXTimer1Timer(); }
    bool loading_timer_enabled() const override { return m_form.Timer2Enabled; }
    void loading_timer() override { m_form.Timer2Timer(); }
    void media_poll() override;

private:
    static MouseButton to_form(platform::Button button)
    {
        switch (button) {
        case platform::Button::Left:
            return MouseButton::Left;
        case platform::Button::Right:
            return MouseButton::Right;
        case platform::Button::Middle:
            break;
        }
        return MouseButton::Middle;
    }

    TForm1& m_form;
    platform::MediaPlayer& m_media_player;
};
