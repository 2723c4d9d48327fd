#include "platform/text_file.h"

#include <fstream>
#include <iterator>

namespace platform {

namespace {
constexpr char end_of_file_byte = 26;
}

std::optional<TextFile> TextFile::open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents;
    try {
        // A folder opens like a file and fails only when read.
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
    if (in.bad())
        return std::nullopt;
    return TextFile(std::move(contents));
}

bool TextFile::at_end() const { return m_pos >= m_contents.size() || m_contents[m_pos] == end_of_file_byte; }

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
