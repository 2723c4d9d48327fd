#pragma once

#include "content/capacities.h"

#include <array>
#include <cstddef>
#include <string>

// Lines of a region's description that the atlas shows.
using content::AtlasDescriptionLines;

// What a description line may hold: far more than the row under the picture
// shows; a bound on what a broken file can make us read.
constexpr std::size_t MaxAtlasLineBytes = 1024;

// The first lines of a description file (UTF-8 path) as the atlas shows them,
// each cut to MaxAtlasLineBytes; lines the file does not have stay empty,
// lines past them are not read. All empty when the file cannot be read.
std::array<std::string, AtlasDescriptionLines> read_atlas_description(const std::string& path);
