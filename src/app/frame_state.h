#pragma once

// The frame and the pointer: which scene is shown and which comes next, the
// frame count, the redraw request, and where the pointer is and what is under
// it. Owned by the frame loop (app/frame_loop.cpp); every scene's input step
// reads the pointer and raises NeedsRedraw, HitFound and HitItem.

#include <optional>

struct FrameState {
    // --- Scene control -------------------------------------------------------
    int CurScene { 0 };
    int NextScene { 0 };
    int ReturnScene { 0 };
    int SceneTicks { 0 };
    bool NeedsRedraw { false };
    bool LoopActive { false };

    // --- Input and cursor ----------------------------------------------------
    int MouseX { 0 };
    int MouseY { 0 };
    int CursorDrawnX { 0 };
    int CursorDrawnY { 0 };
    bool LeftDown { false };
    int CursorColumn { 0 };
    bool SkipNextClick { false };
    bool CursorLocked { false };
    bool CursorLockedPrev { false };
    bool HitFound { false };
    // The item under the cursor or clicked in this frame: in the main menu
    // its place in its group, in a chapter the row of the sub-topic list.
    std::optional<int> HitItem;

    // --- Timers ----------------------------------------------------------------
    bool Timer1Enabled { false };
    bool Timer2Enabled { true };
};
