// Text files (pages, the index, atlas descriptions): lines end at CR, an LF
// right after it is skipped, an LF elsewhere belongs to the line, byte 26
// ends the file. Checks what those rules promise about the lines read, and
// that the page loader's bounded reader, which reads a file in chunks, takes
// the same lines as the whole-file reader.

#include "memory_file.h"
#include "platform/encoding/text_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const contents(reinterpret_cast<const char*>(data), size);
    std::size_t const end = std::min(contents.find('\x1a'), contents.size());
    std::string_view const text = contents.substr(0, end);

    platform::TextFile all { std::string(contents) };
    auto const lines = all.read_lines();
    check(all.at_end());
    std::size_t line_bytes = 0;
    for (const std::string& line : lines) {
        check(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos);
        line_bytes += line.size();
    }
    // Every byte before the end is in a line, or it is a CR or the LF right after one.
    std::size_t const carriage_returns = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    std::size_t pairs = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++pairs;
    check(line_bytes == text.size() - carriage_returns - pairs);
    bool const ends_with_line_end = text.ends_with('\r') || text.ends_with("\r\n");
    check(lines.size() == (text.empty() ? 0 : carriage_returns + (ends_with_line_end ? 0 : 1)));
    if (carriage_returns == 0 && !text.empty())
        check(lines[0] == text);

    // A reader stopped at a limit, as the page loader does at its 300 lines,
    // has read the same lines as far as it went.
    platform::TextFile limited { std::string(contents) };
    auto const first = limited.read_lines(300);
    check(first.size() == std::min<std::size_t>(lines.size(), 300));
    for (std::size_t i = 0; i < first.size(); ++i)
        check(first[i] == lines[i]);

    // The bounded reader: the same lines as far as it reads (300 lines of
    // the bound and their ends), each cut to its bound.
    static fuzz::MemoryFile file;
    const std::string& path = file.hold(data, size);
    for (std::size_t const bound : { std::size_t(64 * 1024), std::size_t(1) + size % 7 }) {
        platform::TextFile read_part { std::string(contents.substr(0, 300 * (bound + 2))) };
        auto const expected = read_part.read_lines(300);
        auto const head = platform::TextFile::read_head(path, 300, bound);
        check(head.has_value() && head->size() == expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            check((*head)[i] == expected[i].substr(0, bound));
    }
    return 0;
}
