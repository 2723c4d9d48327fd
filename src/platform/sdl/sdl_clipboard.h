#pragma once

#include "platform/services/clipboard.h"

namespace platform::sdl {

// The clipboard of the desktop the window is on, through SDL.
class SdlClipboard final : public Clipboard {
public:
    std::string text() const override;
    [[nodiscard]] bool set_text(std::string_view utf8) override;
};

}
