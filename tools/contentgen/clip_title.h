#pragma once

// The intro the program plays full-screen at start: the emblem, the title
// and a spoken welcome, drawn at the size it is shown.

#include "art_common.h"

#include <cairo.h>

namespace contentgen::clip {

inline constexpr int intro_width = content::ScreenWidth;
inline constexpr int intro_height = content::ScreenHeight;

// Draws the frames of an intro `duration` seconds long onto an
// intro_width x intro_height surface; the backdrop is drawn once.
class IntroPainter {
public:
    explicit IntroPainter(double duration);

    void draw(cairo_t* cr, double seconds) const;

private:
    double m_duration { 0 };
    art::Layer m_backdrop;
};

}
