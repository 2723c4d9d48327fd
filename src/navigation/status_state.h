#pragma once

// The status line: the title that scrolls in it and the hint a scene names.
// Owned by the status line (navigation/status_line.cpp); the scene switch sets
// the title and its place, the scenes' input steps name the hint.

#include "app/form_values.h"

#include <string>

struct StatusState {
    int TitleX { 0 };
    int TitleY { 0 };
    int MarqueeTick { 0 };
    std::string StatusTitle;
    std::string MarqueeText;
    bool MarqueeOn { false };
    Hint HintType { Hint::None };
    int HintIndex { 0 };
};
