#include "platform/sdl/sdl_clipboard.h"

#include "platform/log.h"
#include "platform/sdl/sdl_include.h"

#include <memory>

namespace platform::sdl {

std::string SdlClipboard::text() const
{
    if (SDL_HasClipboardText() != SDL_TRUE)
        return {};
    std::unique_ptr<char, decltype(&SDL_free)> const held(SDL_GetClipboardText(), SDL_free);
    return held ? std::string(held.get()) : std::string();
}

bool SdlClipboard::set_text(std::string_view utf8)
{
    std::string const text(utf8);
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log_warning(std::string("the clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

}
