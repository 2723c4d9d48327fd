/*
 * Writes error, warning and debug lines to standard error, each prefixed with the program name and
 * its level. Debug lines go out only for channels named in VELMORA_DEBUG and carry the wall-clock
 * time.
 */
#include "platform/log.h"

#include "platform/console.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

void write_line(std::string_view level, std::string_view message)
{
    // Level strings carry their own trailing separator, so the message follows directly.
    std::string line = "velmora: ";
    line += level;
    line += message;
    line += '\n';
    // Standard error is where a failed write would be told; there is nowhere left.
    (void)write_console(stderr, line);
}

const char* channel_name(LogChannel channel)
{
    switch (channel) {
    case LogChannel::Media:
        return "media";
    case LogChannel::Print:
        return "print";
    case LogChannel::Input:
        return "input";
    case LogChannel::Startup:
        return "startup";
    case LogChannel::Search:
        return "search";
    }
    return "";
}

}

void log_error(std::string_view message)
{
    write_line("ошибка: ", message);
}

void log_warning(std::string_view message)
{
    write_line("предупреждение: ", message);
}

void log_debug(LogChannel channel, std::string_view message)
{
    const char* wanted = std::getenv("VELMORA_DEBUG");
    // The variable is read on each call and matched as a substring anywhere in it, so
    // "media,print" enables both channels.
    if (!wanted || std::string(wanted).find(channel_name(channel)) == std::string::npos)
        return;
    auto const since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto const micros = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
    // Seconds and microseconds since the epoch: 1234567 µs prints as "1.234567 ".
    char time[32];
    std::snprintf(time, sizeof time, "%lld.%06lld ", static_cast<long long>(micros / 1000000),
        static_cast<long long>(micros % 1000000));
    write_line(std::string("debug: ") + time, message);
}

}
