#pragma once

#include <string>
#include <string_view>

namespace platform {

// The desktop's clipboard, for text.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // What the clipboard holds as text (UTF-8); empty when it holds none.
    virtual std::string text() const = 0;
    // Puts `utf8` on the clipboard; false when the desktop refused it.
    [[nodiscard]] virtual bool set_text(std::string_view utf8) = 0;
};

}
