#pragma once

// One entry of the keyword index: the keyword, the page file it opens and the
// line of that file.

#include <string>

struct SearchHL {
    std::string Keyword;
    std::string Target;
    std::string LineText;
};
