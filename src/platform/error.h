#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// A file as the program's messages name it, in Russian: "«name» в папке
// «folder/»" for a path, "«name»" for a name alone.
inline std::string file_in_folder(std::string_view path)
{
    std::size_t const slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return "«" + std::string(path) + "»";
    return "«" + std::string(path.substr(slash + 1)) + "» в папке «" + std::string(path.substr(0, slash + 1)) + "»";
}

}
