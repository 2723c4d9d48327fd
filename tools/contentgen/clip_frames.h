#pragma once

// The frames of a technique clip: the drawing of the body, the hands doing
// the movement of the step being spoken, the direction arrows of each step
// appearing as it begins, the count of strokes, the caption strip with the
// title and the step's numbers, an opening title and a closing summary.

#include "art_common.h"
#include "clip_lessons.h"
#include "clip_moves.h"

#include <cairo.h>

#include <map>
#include <vector>

namespace contentgen::clip {

// When things happen in a lesson clip, in seconds from its start.
struct LessonTiming {
    std::vector<double> step_starts; // when each step's speech begins
    double closing_start { 0 }; // the speech is over; the summary comes up
    double duration { 0 };
};

// Draws the frames of one lesson clip onto a frame_width x frame_height
// surface; what stays still (the body on its paper, the summary's backdrop)
// is drawn once.
class LessonPainter {
public:
    LessonPainter(const Lesson& lesson, Script script, LessonTiming timing);

    void draw(cairo_t* cr, double seconds) const;

private:
    const Lesson& m_lesson;
    Script m_script;
    LessonTiming m_timing;
    std::map<Body, art::Layer> m_stills; // the drawing under each step
    art::Layer m_closing_backdrop;
};

}
