// What a line of text looks like in the program's screen face, for the
// end-to-end scripts to hold screenshots against:
//
//   velmora_text_probe width TEXT
//       the text's width in pixels
//   velmora_text_probe expect SHOT.ppm [LEFT TOP RIGHT BOTTOM]
//       reads expectations from standard input, one a line, "X Y INK PAPER TEXT":
//       TEXT written at X, Y (the top-left of its cell) in INK on PAPER (colours
//       as RRGGBB), as the program writes opaque text; INK "RRGGBB/RRGGBB" for a
//       page line whose link markup shows its captions in the second colour;
//       PAPER "-" for text laid over a picture, where only the strokes must be
//       INK; PAPER "RRGGBB/RRGGBB@B-E,B-E" for a page line with words that the
//       search found on the second colour, a marker's paper: bytes B to E of
//       the text shown (CP1251, link markup read as its captions), in INK or,
//       inside a caption, in the link colour. Only pixels inside the
//       rectangle, when given, are compared. Says
//       which do not hold and how many pixels differ; the status is 1 when any
//       does not.
//
// Texts are UTF-8 and written in CP1251, as the program holds them, in the face
// the program writes pages, the index and captions with.

#include "platform/encoding/cp1251.h"
#include "platform/freetype/screen_fonts.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/raster.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::optional<platform::Pixel> parse_colour(std::string_view text)
{
    if (text.size() != 6)
        return std::nullopt;
    platform::Pixel value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A binary PPM (P6, 8 bits a channel), as ImageMagick writes screenshots.
std::optional<platform::Bitmap> read_ppm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string const data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    auto next_number = [&]() -> std::optional<int> {
        while (pos < data.size()) {
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n')
                    ++pos;
            } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        int value = 0;
        auto const [end, error] = std::from_chars(data.data() + pos, data.data() + data.size(), value);
        if (error != std::errc())
            return std::nullopt;
        pos = static_cast<std::size_t>(end - data.data());
        return value;
    };
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6')
        return std::nullopt;
    pos = 2;
    auto const width = next_number();
    auto const height = next_number();
    auto const maximum = next_number();
    if (!width || !height || maximum != 255 || *width <= 0 || *height <= 0)
        return std::nullopt;
    ++pos; // the one blank after the header
    std::size_t const size = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 3;
    if (data.size() < pos + size)
        return std::nullopt;
    platform::Bitmap bitmap(*width, *height);
    for (int y = 0; y < *height; ++y) {
        platform::Pixel* row = bitmap.scanline(y);
        for (int x = 0; x < *width; ++x) {
            auto const* rgb = reinterpret_cast<const std::uint8_t*>(data.data() + pos);
            row[x] = platform::rgb(rgb[0], rgb[1], rgb[2]);
            pos += 3;
        }
    }
    return bitmap;
}

// A page line's link markup, "_" letter "_" target "_" caption "_", replaced
// by its caption: the text shown, and where each caption lies in it.
struct ShownLine {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> captions; // offset and length in `text`
};

ShownLine shown_line(std::string_view line)
{
    ShownLine shown;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t const open = line.find('_', pos);
        std::size_t const target = open == std::string_view::npos ? open : open + 3;
        std::size_t const target_end = target < line.size() ? line.find('_', target + 1) : std::string_view::npos;
        std::size_t const caption_end
            = target_end == std::string_view::npos ? target_end : line.find('_', target_end + 1);
        if (caption_end == std::string_view::npos) {
            shown.text.append(line.substr(pos));
            break;
        }
        shown.text.append(line.substr(pos, open - pos));
        std::string_view const caption = line.substr(target_end + 1, caption_end - target_end - 1);
        shown.captions.emplace_back(shown.text.size(), caption.size());
        shown.text.append(caption);
        pos = caption_end + 1;
    }
    return shown;
}

struct Expectation {
    int x { 0 };
    int y { 0 };
    platform::Pixel ink { 0 };
    std::optional<platform::Pixel> link_ink; // the text is a page line with link markup
    std::optional<platform::Pixel> paper; // none: text over a picture, only the strokes count
    platform::Pixel marker { 0 }; // the paper of marked words
    std::vector<std::pair<std::size_t, std::size_t>> marks; // marked bytes [begin, end) of the text shown
    std::string text; // CP1251
};

// How many pixels of the text's cell at x, y of `shot` (within `clip`) differ
// from the text as the program writes it; with no paper, how many stroke
// pixels are not ink.
int differing_pixels(
    const platform::Bitmap& shot, platform::Rect clip, const Expectation& wanted, const platform::GlyphFont& font)
{
    ShownLine const shown = wanted.link_ink ? shown_line(wanted.text) : ShownLine { wanted.text, {} };
    int const width = font.text_width(shown.text);
    // Without paper the cell's ground is a colour that differs from the ink.
    platform::Pixel const ground = wanted.paper ? *wanted.paper : wanted.ink ^ 1;
    platform::Bitmap cell(width, font.height(), ground);
    // As a page writes a line: the whole text, then each link's caption again in the link colour.
    platform::draw_text(cell, 0, 0, shown.text, font, wanted.ink, ground);
    for (auto const& [offset, length] : shown.captions) {
        std::string_view const text(shown.text);
        platform::draw_text(cell, font.text_width(text.substr(0, offset)), 0, text.substr(offset, length), font,
            *wanted.link_ink, ground);
    }
    // As a page marks found words: each again on the marker's paper, in the
    // link colour where it begins inside a caption.
    std::string_view const text(shown.text);
    for (auto const& [begin, end] : wanted.marks) {
        if (begin >= end || end > text.size())
            continue;
        platform::Pixel ink = wanted.ink;
        for (auto const& [offset, length] : shown.captions) {
            if (offset <= begin && begin < offset + length)
                ink = *wanted.link_ink;
        }
        platform::draw_text(cell, font.text_width(text.substr(0, begin)), 0, text.substr(begin, end - begin), font,
            ink, wanted.marker);
    }
    int differing = 0;
    for (int row = 0; row < cell.height(); ++row) {
        for (int column = 0; column < width; ++column) {
            platform::Pixel const expected = cell.pixel(column, row);
            if (!wanted.paper && expected == ground)
                continue;
            int const sx = wanted.x + column;
            int const sy = wanted.y + row;
            if (sx < clip.left || sx >= clip.right || sy < clip.top || sy >= clip.bottom)
                continue;
            bool const inside = sx >= 0 && sy >= 0 && sx < shot.width() && sy < shot.height();
            if (!inside || shot.pixel(sx, sy) != expected)
                ++differing;
        }
    }
    return differing;
}

std::optional<Expectation> parse_expectation(const std::string& line)
{
    std::istringstream fields(line);
    Expectation wanted;
    std::string ink_text;
    std::string paper_text;
    if (!(fields >> wanted.x >> wanted.y >> ink_text >> paper_text))
        return std::nullopt;
    std::string text;
    if (fields.peek() == ' ')
        fields.get();
    std::getline(fields, text);
    std::size_t const slash = ink_text.find('/');
    auto const ink = parse_colour(ink_text.substr(0, slash));
    if (!ink)
        return std::nullopt;
    wanted.ink = *ink;
    if (slash != std::string::npos) {
        wanted.link_ink = parse_colour(ink_text.substr(slash + 1));
        if (!wanted.link_ink)
            return std::nullopt;
    }
    if (paper_text != "-") {
        std::size_t const at = paper_text.find('@');
        std::size_t const marker = paper_text.find('/');
        if ((at == std::string::npos) != (marker == std::string::npos) || (at != std::string::npos && at < marker))
            return std::nullopt;
        wanted.paper = parse_colour(paper_text.substr(0, marker));
        if (!wanted.paper)
            return std::nullopt;
        if (marker != std::string::npos) {
            auto const marker_paper = parse_colour(paper_text.substr(marker + 1, at - marker - 1));
            if (!marker_paper)
                return std::nullopt;
            wanted.marker = *marker_paper;
            std::istringstream ranges(paper_text.substr(at + 1));
            std::size_t begin = 0;
            std::size_t end = 0;
            char dash = 0;
            while (ranges >> begin >> dash >> end && dash == '-') {
                wanted.marks.emplace_back(begin, end);
                if (ranges.peek() == ',')
                    ranges.get();
            }
            if (wanted.marks.empty() || !ranges.eof())
                return std::nullopt;
        }
    }
    auto cp1251 = platform::utf8_to_cp1251_exact(text);
    if (!cp1251)
        return std::nullopt;
    wanted.text = std::move(*cp1251);
    return wanted;
}

int expect(const std::string& shot_path, platform::Rect clip, const platform::GlyphFont& font)
{
    auto const shot = read_ppm(shot_path);
    if (!shot) {
        std::cerr << "velmora_text_probe: " << shot_path << " is no binary PPM\n";
        return 2;
    }
    int failures = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty())
            continue;
        auto const wanted = parse_expectation(line);
        if (!wanted) {
            std::cerr << "velmora_text_probe: cannot read the expectation \"" << line << "\"\n";
            return 2;
        }
        int const differing = differing_pixels(*shot, clip, *wanted, font);
        if (differing > 0) {
            std::cout << "«" << platform::cp1251_to_utf8(wanted->text) << "» at " << wanted->x << ","
                      << wanted->y << ": " << differing << " pixels differ\n";
            ++failures;
        }
    }
    return failures > 0 ? 1 : 0;
}

int usage()
{
    std::cerr << "usage: velmora_text_probe width TEXT | expect SHOT.ppm [LEFT TOP RIGHT BOTTOM] < expectations\n";
    return 2;
}

}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 7)
        return usage();
    std::string_view const mode = argv[1];
    try {
        platform::GlyphFont const font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
        if (mode == "width") {
            auto const text = platform::utf8_to_cp1251_exact(argv[2]);
            if (!text) {
                std::cerr << "velmora_text_probe: the text has characters that CP1251 cannot hold\n";
                return 2;
            }
            std::cout << font.text_width(*text) << '\n';
            return 0;
        }
        if (mode == "expect") {
            platform::Rect clip { 0, 0, 1 << 20, 1 << 20 };
            if (argc == 7)
                clip = { std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]) };
            return expect(argv[2], clip, font);
        }
        return usage();
    } catch (const std::exception& error) {
        std::cerr << "velmora_text_probe: " << error.what() << '\n';
        return 1;
    }
}
