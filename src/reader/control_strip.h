#pragma once

// The buttons of the control strip under a picture (back only) or a clip.

enum class StripButton : int {
    Back = 0,
    Play = 1,
    Pause = 2,
    Stop = 3,
    StepBack = 4,
    StepForward = 5,
};
