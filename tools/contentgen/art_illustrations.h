#pragma once

#include "art_figures.h"
#include "body_points.h"

#include <span>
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

// The parts of the body whose points the illustration `file` maps; none for
// a picture that is not a map of points.
std::span<const BodyArea> illustration_areas(std::string_view file);

// The labels and notes the drawing of `file` writes, each with its box (the
// caption and the key not among them); none for a file without a drawing of
// its own.
std::vector<WrittenWord> illustration_words(std::string_view file);

// Where the key of `file` is written; an empty box when it has none.
Box illustration_key_box(std::string_view file);

}
