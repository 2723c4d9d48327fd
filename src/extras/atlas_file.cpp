// The atlas's description files: five lines a region.

#include "extras/atlas.h"

#include "platform/encoding/text_file.h"

std::array<std::string, AtlasDescriptionLines> read_atlas_description(const std::string& path)
{
    std::array<std::string, AtlasDescriptionLines> lines;
    auto const read = platform::TextFile::read_head(path, lines.size(), MaxAtlasLineBytes);
    if (!read)
        return lines;
    for (std::size_t i = 0; i < read->size(); ++i)
        lines[i] = std::move((*read)[i]);
    return lines;
}
