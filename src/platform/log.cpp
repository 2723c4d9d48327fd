#include "platform/log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

void write_line(const char* level, std::string_view message)
{
    std::fprintf(stderr, "velmora: %s%.*s\n", level, static_cast<int>(message.size()), message.data());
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
    write_line("error: ", message);
}

void log_warning(std::string_view message)
{
    write_line("warning: ", message);
}

void log_debug(LogChannel channel, std::string_view message)
{
    const char* wanted = std::getenv("VELMORA_DEBUG");
    if (!wanted || std::string(wanted).find(channel_name(channel)) == std::string::npos)
        return;
    auto const since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto const micros = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
    std::fprintf(stderr, "velmora: debug: %lld.%06lld %.*s\n", static_cast<long long>(micros / 1000000),
        static_cast<long long>(micros % 1000000), static_cast<int>(message.size()), message.data());
}

}
