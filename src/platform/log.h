#pragma once

#include <string_view>

namespace platform {

enum class LogChannel {
    Media,
    Print,
    Input,
};

void log_error(std::string_view message);
void log_warning(std::string_view message);
// Off unless the channel is named in VELMORA_DEBUG (e.g. "media,print").
void log_debug(LogChannel channel, std::string_view message);

}
