#pragma once

// The exit screen: its two buttons' looks and the button under the pointer
// (and the previous frame's). Owned by the exit screen (extras/exit_screen.cpp).

#include "content/looks.h"
#include "extras/exit_screen.h"

#include <optional>

struct ExitState {
    content::Look YesState { content::Look::Idle };
    content::Look NoState { content::Look::Idle };
    std::optional<ExitButton> ExitButtonHit;
    std::optional<ExitButton> ExitButtonHitPrev;
};
