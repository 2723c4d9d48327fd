#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure that start-up cannot go on without; the message names the step,
// the file and the library's own words.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

}
