#pragma once

// Lower-casing and word splitting of Russian UTF-8 text, for the checks
// that look for names and terms in the pages, the pictures and the clips.

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

// The text with its Latin and Cyrillic capitals (Ё among them) made small;
// characters that CP1251 cannot hold are dropped.
std::string lower_case(std::string_view utf8);

// The text in lower case but for its first letter: «МАССАЖ ПРИ АНГИНЕ» is
// «Массаж при ангине».
std::string sentence_case(std::string_view utf8);

// The words of a lower-case text: runs of letters, digits and inner hyphens
// ("цзу-сань-ли" is one word, "—" and "-" standing alone are none).
std::vector<std::string> words_of(std::string_view lower_utf8);

}
