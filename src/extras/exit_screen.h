#pragma once

// The exit dialog's two buttons.

enum class ExitButton : int {
    Yes = 0,
    No = 1,
};
