#pragma once

#include "content/capacities.h"

#include <array>
#include <string>

namespace platform {
class TextFile;
}

// Lines of a region's description that the atlas shows.
using content::AtlasDescriptionLines;

// The first lines of a description file as the atlas shows them; lines the
// file does not have stay empty, lines past them are not read.
std::array<std::string, AtlasDescriptionLines> read_atlas_description(platform::TextFile& file);
