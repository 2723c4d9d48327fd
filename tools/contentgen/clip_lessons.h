#pragma once

// The words of the technique clips: for each technique its title, and the
// steps of the lesson, each a sentence spoken over the movement and the line
// of key numbers the caption strip shows while it is spoken. The numbers are
// written in digits on the strip and spoken as words.

#include <span>
#include <string>
#include <string_view>

namespace contentgen {

// The techniques a clip can show.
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

struct LessonStep {
    std::string_view speech; // UTF-8, spoken by the voice
    std::string_view strip; // UTF-8, on the caption strip from this step on
};

struct Lesson {
    Motion motion;
    std::string_view title; // on the strip, the opening and the closing frame
    std::span<const LessonStep> steps;
};

// The technique a clip's subject (UTF-8, as content/media.txt gives it) speaks of.
Motion motion_for_subject(std::string_view subject);

const Lesson& lesson_for(Motion motion);

// Everything the clip says and shows in words: the title, every spoken
// sentence and every strip line, one to a line.
std::string lesson_text(const Lesson& lesson);

}
