#pragma once

#include <string_view>

namespace platform {

// The program's one window, as the program's own code sees it.
class Window {
public:
    virtual ~Window() = default;
    // Closes the window; the event loop ends once the current frame is done.
    virtual void close() = 0;
    // Shows a failure that ends the program in a message box of the desktop's
    // (none once the program has been asked to quit).
    virtual void show_error(std::string_view message) = 0;
};

}
