#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace contentgen::art {

// Draws the 400x300 illustration `file` (one of ris01.bmp ... ris24.bmp) into
// `graph_dir`; `subject` becomes its caption when the file has no drawing of
// its own.
void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject);

// The lines of the key that the illustration `file` shows beside its
// drawing (numbers, places, directions); none for a file without a drawing
// of its own. With the subject, this is all the text a picture states.
std::vector<std::string_view> illustration_key(std::string_view file);

}
