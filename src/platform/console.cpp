#include "platform/console.h"

#include "platform/handle.h"

#include <cerrno>
#include <string_view>

#include <iconv.h>
#include <langinfo.h>

namespace platform {

namespace {

bool passes_unchanged(std::string_view codeset)
{
    return codeset.empty() || codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
}

}

std::string to_console_encoding(std::string_view utf8)
{
    std::string const codeset = nl_langinfo(CODESET);
    if (passes_unchanged(codeset))
        return std::string(utf8);
    iconv_t const opened = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
    if (opened == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    Handle<void, iconv_close> const descriptor(opened);

    std::string result;
    std::string input(utf8);
    char* in = input.data();
    std::size_t in_left = input.size();
    char buffer[256];
    while (in_left > 0) {
        char* out = buffer;
        std::size_t out_left = sizeof buffer;
        std::size_t const done = iconv(descriptor.get(), &in, &in_left, &out, &out_left);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A character the set has no stand-in for, or broken UTF-8: one
        // question mark for the whole character.
        result += '?';
        do {
            ++in;
            --in_left;
        } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    return result;
}

bool write_console(std::FILE* stream, std::string_view utf8)
{
    std::string const text = to_console_encoding(utf8);
    bool const written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

}
