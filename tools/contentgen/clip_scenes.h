#pragma once

#include <cairo.h>

#include <string_view>

namespace contentgen {

inline constexpr int clip_width = 320;
inline constexpr int clip_height = 240;

// The animated techniques a clip can show; each has its body part, the path
// of the massaging hand and a spoken commentary.
enum class Motion {
    BackStroking,
    RubbingKneading,
    Percussion,
    PointPressure,
    HeadAndNeck,
    AbdomenClockwise,
    FaceLines,
    SportsWarmUp,
};

// The technique a clip's subject (UTF-8, as content/media.txt gives it) speaks of.
Motion motion_for_subject(std::string_view subject);

// The Russian commentary spoken over a clip of `motion` (UTF-8).
std::string_view commentary_for(Motion motion);

// One frame of a technique clip at `seconds` from its start, onto a
// clip_width x clip_height surface: the body part, the stroke's path with
// arrows, the hand on it and `caption` (UTF-8) as the title.
void draw_technique_frame(cairo_t* cr, Motion motion, std::string_view caption, double seconds);

// One frame of the title clip that opens the program, `duration` seconds long.
void draw_title_frame(cairo_t* cr, double seconds, double duration);

}
