#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads CP1251 text line by line: a line ends at CR, an LF right after the CR
// is skipped, an LF anywhere else belongs to the line, and a byte 26 ends the
// file. The reader is at its end when no byte is left or the next one is 26.
class TextFile {
public:
    TextFile() = default;
    explicit TextFile(std::string contents)
        : m_contents(std::move(contents))
    {
    }

    bool at_end() const;
    // The next line without its end; an empty string at the end of the file.
    std::string read_line();

    // Every line up to the end, at most `limit` of them.
    std::vector<std::string> read_lines(std::size_t limit = static_cast<std::size_t>(-1));

    // Reads the first `max_lines` lines of a file (UTF-8 path) by the same
    // rules, each cut to its first `max_line_bytes` bytes, and reads the file
    // no further than the end of the last line taken, nor past its first
    // max_lines × (max_line_bytes + 2) bytes: room for as many lines of that
    // length with their ends, so that a file of endless lines is read as
    // far as that and no further. Nothing when it cannot be read or is not a
    // regular file (a FIFO or a device would block or never end).
    static std::optional<std::vector<std::string>> read_head(
        const std::string& path, std::size_t max_lines, std::size_t max_line_bytes);

private:
    std::string m_contents;
    std::size_t m_pos { 0 };
};

}
