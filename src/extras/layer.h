#pragma once

// Additions above the scenes (the full-text search, and others to come) are
// layers. A layer that is open takes every key and every press until that
// press is released; the scene beneath sees none of them, nor the pointer.
// A layer never changes the scene itself: what it asks for (a page to open,
// a frame to redraw) it hands back in its frame record, and the form carries
// it out between frames, through the same routine as the keyword index.
// Layers are drawn over the scene's frame, under the cursor.

#include "app/form_values.h"
#include "platform/geometry.h"
#include "platform/services/input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Bitmap;
class GlyphFont;
}

// A page to open at a line, from the keyword index, a layer or the reader's keys.
struct PageRequest {
    int chapter { 0 };
    int topic { 0 };
    int line { 0 }; // 0-based line of the page file: its page is shown
    // The page file as its source names it; empty: the chapter's and sub-topic's own name.
    std::string file;
    // Where the sub-topic list stands afterwards: at its top, as every scene
    // switch leaves it, or scrolled so that the sub-topic's row is in view.
    enum class List {
        Top,
        ShowTopic,
        Exact, // at `scroll`, where it stood when the page was left
    };
    List list { List::Top };
    int scroll { 0 };
    // What line `line` shows (as platform::place_text keeps it), for a place
    // kept from before: the page file may have changed since. Empty: not checked.
    std::string known_text;
    // Words to mark on the page (a query as typed, CP1251); empty: none.
    std::string marks;
};

// What a layer sees of one frame or input event, and what it hands back.
struct LayerFrame {
    int scene { 0 }; // the scene shown (CurScene)
    platform::Point pointer; // where the pointer is, in screen pixels
    // Click: the press the layer holds was let go (a click); else Idle or Move.
    FrameInput input { FrameInput::Idle };

    bool redraw { false }; // the layer's look changed: the next frame draws everything
    std::optional<PageRequest> open; // a page to open; the layer has closed
};

class Layer {
public:
    virtual ~Layer() = default;

    virtual bool is_open() const = 0;
    virtual void close() = 0;

    virtual void key_down(platform::KeyCode key, platform::KeyMods mods, LayerFrame& frame) = 0;
    virtual void key_press(std::uint8_t character, LayerFrame& frame) = 0;
    virtual void wheel(int steps, LayerFrame& frame) = 0;
    // Every frame while open: the pointer, a click, and news from the services.
    virtual void frame(LayerFrame& frame) = 0;

    // Draws the layer over the scene: all of it when the scene drew a whole
    // frame, else only what changes on a quiet frame (a caret's blink), inside quiet_band().
    virtual void draw(platform::Bitmap& target, const platform::GlyphFont& font, int ticks, bool whole) = 0;
    virtual platform::Rect quiet_band() const = 0;
};

// The form's layers, in the order they are drawn. At most one is open.
class Layers {
public:
    void add(Layer& layer)
    {
        m_layers.at(m_count) = &layer;
        ++m_count;
    }
    // The open layer, if any.
    Layer* open() const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_layers[i]->is_open())
                return m_layers[i];
        }
        return nullptr;
    }
    void close_all()
    {
        for (std::size_t i = 0; i < m_count; ++i)
            m_layers[i]->close();
    }

private:
    std::array<Layer*, 4> m_layers {};
    std::size_t m_count { 0 };
};
