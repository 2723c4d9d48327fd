// Layers over the scenes: what the open one takes of the keys, the pointer
// and the presses, what it hands back, and where it is drawn.

#include "app/form1.h"

void TForm1::layer_opened()
{
    // What the scene had under the pointer is out of reach now: nothing of it
    // may fire later, and its looks fade.
    HoverLink.reset();
    HitItem.reset();
    StripHover.reset();
    ChapterButtonHit.reset();
    MenuButtonHit.reset();
    // A press held while the layer opens is the layer's too.
    if (LeftDown)
        m_press_owner = PressOwner::Layer;
    NeedsRedraw = true;
}

LayerFrame TForm1::layer_frame(FrameInput input) const
{
    LayerFrame frame;
    frame.scene = CurScene;
    frame.pointer = { MouseX, MouseY };
    frame.input = input;
    return frame;
}

void TForm1::layer_done(const LayerFrame& frame)
{
    if (Memory.take_unsaved())
        save_reading_places();
    if (frame.redraw)
        NeedsRedraw = true;
    if (frame.open) {
        request_page(*frame.open);
        NeedsRedraw = true;
    }
}

// The input step of the open layer, before the scene's: the layer gets the
// pointer and the click of a press it holds; the scene gets no click while a
// layer is open or holds the press. Returns the input the scene sees.
FrameInput TForm1::layer_recalc(FrameInput Kind)
{
    // A note over the page area fades after a while.
    if (m_notice_ticks > 0 && --m_notice_ticks == 0) {
        m_notice.clear();
        NeedsRedraw = true;
    }
    bool const click = m_layer_click;
    m_layer_click = false;
    if (Layer* layer = m_layers.open()) {
        FrameInput const input = click ? FrameInput::Click : Kind == FrameInput::Move ? FrameInput::Move : FrameInput::Idle;
        LayerFrame frame = layer_frame(input);
        layer->frame(frame);
        layer_done(frame);
        return FrameInput::Idle;
    }
    if (m_press_owner == PressOwner::Layer && Kind == FrameInput::Click)
        return FrameInput::Idle;
    return Kind;
}

void TForm1::PaintBox1MouseWheel(int steps)
{
    Layer* layer = m_layers.open();
    if (!layer)
        return;
    LayerFrame frame = layer_frame(FrameInput::Idle);
    layer->wheel(steps, frame);
    layer_done(frame);
    if (LoopActive && NeedsRedraw)
        RenderFrame(FrameInput::Idle);
}

void TForm1::draw_layers(bool whole)
{
    if (Layer* layer = m_layers.open())
        layer->draw(Image1, *Image1.canvas().font, SceneTicks, whole);
    draw_notice(whole);
}

platform::Rect TForm1::layers_quiet_band() const
{
    if (Layer* layer = m_layers.open())
        return layer->quiet_band();
    return {};
}
