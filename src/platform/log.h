#pragma once

#include <string_view>

namespace platform {

enum class LogChannel {
    Media,
    Print,
    Input,
    // Milestones of start-up; each debug line carries the wall-clock time, so
    // that a script that starts the program can tell how long each stage took.
    Startup,
    // Making the search index: where it came from and how long it took.
    Search,
};

void log_error(std::string_view message);
void log_warning(std::string_view message);
// Off unless the channel is named in VELMORA_DEBUG (e.g. "media,print").
void log_debug(LogChannel channel, std::string_view message);

}
