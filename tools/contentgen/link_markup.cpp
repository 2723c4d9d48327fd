#include "link_markup.h"

#include <algorithm>

namespace contentgen {

namespace {

// Length in bytes of the UTF-8 character that starts at `pos` (1 for a stray byte).
std::size_t character_length(std::string_view text, std::size_t pos)
{
    auto const lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    return std::min(length, text.size() - pos);
}

// Characters from `begin` up to (not including) the next "_", or npos when the line ends first.
std::size_t field_end(std::string_view line, std::size_t begin)
{
    return line.find('_', begin);
}

}

MarkupScan scan_markup(std::string_view line)
{
    MarkupScan scan;
    std::size_t pos = 0;
    std::size_t column = 1;
    auto fail = [&](std::string message, std::size_t link_pos, std::size_t link_column) {
        scan.error = std::move(message);
        scan.error_column = link_column;
        scan.shown.append(line.substr(link_pos));
    };
    while (pos < line.size()) {
        if (line[pos] != '_') {
            std::size_t const length = character_length(line, pos);
            scan.shown.append(line.substr(pos, length));
            pos += length;
            ++column;
            continue;
        }
        std::size_t const link_pos = pos;
        std::size_t const link_column = column;
        PageLink link;
        link.column = link_column;
        std::size_t cursor = pos + 1;
        if (cursor >= line.size() || line[cursor] == '_') {
            fail("link markup has no kind letter after its opening \"_\"", link_pos, link_column);
            return scan;
        }
        std::size_t const letter_length = character_length(line, cursor);
        link.letter = std::string(line.substr(cursor, letter_length));
        cursor += letter_length;
        if (cursor >= line.size() || line[cursor] != '_') {
            fail("link markup needs \"_\" right after its kind letter", link_pos, link_column);
            return scan;
        }
        ++cursor;
        std::size_t const target_end = field_end(line, cursor);
        if (target_end == std::string_view::npos) {
            fail("link markup ends before the \"_\" that closes its target", link_pos, link_column);
            return scan;
        }
        if (target_end == cursor) {
            fail("link has an empty target", link_pos, link_column);
            return scan;
        }
        link.target = std::string(line.substr(cursor, target_end - cursor));
        cursor = target_end + 1;
        std::size_t const caption_end = field_end(line, cursor);
        if (caption_end == std::string_view::npos) {
            fail("link markup ends before the \"_\" that closes its caption", link_pos, link_column);
            return scan;
        }
        if (caption_end == cursor) {
            fail("link has an empty caption", link_pos, link_column);
            return scan;
        }
        link.caption = std::string(line.substr(cursor, caption_end - cursor));
        scan.shown.append(link.caption);
        // Columns count characters: the markup's own characters up to the closing "_".
        for (std::size_t p = link_pos; p <= caption_end; p += character_length(line, p))
            ++column;
        pos = caption_end + 1;
        scan.links.push_back(std::move(link));
    }
    return scan;
}

}
