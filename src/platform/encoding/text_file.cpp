#include "platform/encoding/text_file.h"

#include "platform/os/file_system.h"

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {
constexpr char end_of_file_byte = 26;
}

std::optional<std::vector<std::string>> TextFile::read_head(
    const std::string& path, std::size_t max_lines, std::size_t max_line_bytes)
{
    ReadableFile file = open_regular_file(path);
    if (!file)
        return std::nullopt;
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    std::size_t const line_room = max_line_bytes > most - 2 ? most : max_line_bytes + 2;
    std::size_t budget = max_lines > most / line_room ? most : max_lines * line_room;
    std::vector<std::string> lines;
    std::string line;
    std::array<char, 64 * 1024> chunk {};
    bool after_cr = false; // the previous byte ended a line: an LF now is skipped
    bool line_open = false; // bytes of a line not yet ended have been read
    while (lines.size() < max_lines && budget > 0) {
        std::size_t const wanted = std::min(chunk.size(), budget);
        std::optional<std::size_t> const read = file.read(chunk.data(), wanted);
        if (!read)
            return std::nullopt;
        std::size_t const got = *read;
        if (got == 0)
            break;
        budget -= got;
        std::string_view bytes(chunk.data(), got);
        std::size_t at = 0;
        if (after_cr && bytes[0] == '\n')
            at = 1;
        after_cr = false;
        while (at < bytes.size() && lines.size() < max_lines) {
            std::size_t const end = bytes.find_first_of(std::string_view("\r\x1A", 2), at);
            std::size_t const stop = end == std::string_view::npos ? bytes.size() : end;
            if (line.size() < max_line_bytes)
                line.append(bytes.substr(at, std::min(stop - at, max_line_bytes - line.size())));
            line_open = line_open || stop > at;
            if (end == std::string_view::npos) {
                at = bytes.size();
                break;
            }
            if (bytes[end] == end_of_file_byte) {
                if (line_open)
                    lines.push_back(std::move(line));
                return lines;
            }
            lines.push_back(std::move(line));
            line.clear();
            line_open = false;
            at = end + 1;
            if (at < bytes.size() && bytes[at] == '\n')
                ++at;
            else if (at == bytes.size())
                after_cr = true;
        }
    }
    // A last line without its CR still counts.
    if (line_open && lines.size() < max_lines)
        lines.push_back(std::move(line));
    return lines;
}

bool TextFile::at_end() const
{
    return m_pos >= m_contents.size() || m_contents[m_pos] == end_of_file_byte;
}

std::string TextFile::read_line()
{
    std::string line;
    while (!at_end()) {
        char const c = m_contents[m_pos++];
        if (c == '\r') {
            if (m_pos < m_contents.size() && m_contents[m_pos] == '\n')
                ++m_pos;
            break;
        }
        line += c;
    }
    return line;
}

std::vector<std::string> TextFile::read_lines(std::size_t limit)
{
    std::vector<std::string> lines;
    while (!at_end() && lines.size() < limit)
        lines.push_back(read_line());
    return lines;
}

}
