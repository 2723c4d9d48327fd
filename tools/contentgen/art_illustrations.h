#pragma once

#include <string>

namespace contentgen::art {

// Draws the 400x300 illustration `file` (one of ris01.bmp ... ris24.bmp) into
// `graph_dir`; `subject` becomes its caption when the file has no drawing of
// its own.
void write_illustration(const std::string& graph_dir, const std::string& file, const std::string& subject);

}
