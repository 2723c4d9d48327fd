#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// The program's own texts are UTF-8; a terminal reads the character set of
// the user's locale (after setlocale). `utf8` in that character set: as it
// is under a UTF-8 locale, and also under the C locale, which has no letters
// for Russian text (UTF-8 is then the likeliest to be read right); characters
// the locale's set lacks are written as close as it allows, else as "?".
std::string to_console_encoding(std::string_view utf8);

// Writes `utf8` to `stream` in the locale's character set and flushes it;
// false when the text could not be written whole.
[[nodiscard]] bool write_console(std::FILE* stream, std::string_view utf8);

}
