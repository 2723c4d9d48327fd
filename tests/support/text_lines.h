#pragma once

// Lines of a text file made up for a test.

#include <string>
#include <string_view>
#include <vector>

namespace test {

// `count` lines "word 0", "word 1", …: every line tells which it is.
inline std::vector<std::string> numbered_lines(std::string_view word, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line(word);
        line += ' ';
        line += std::to_string(i);
        lines.push_back(line);
    }
    return lines;
}

}
