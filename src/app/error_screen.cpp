#include "app/error_screen.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/encoding/cp1251.h"
#include "platform/gfx/font.h"
#include "platform/gfx/raster.h"

#include <algorithm>

namespace {

constexpr platform::Pixel Background = platform::rgb(28, 32, 40);
constexpr platform::Pixel Frame = platform::rgb(196, 160, 88);
constexpr platform::Pixel TitleColor = platform::rgb(255, 255, 255);
constexpr platform::Pixel MessageColor = platform::rgb(228, 228, 228);
constexpr platform::Pixel HintColor = platform::rgb(168, 168, 168);
constexpr int Margin = 60; // from each side of the screen to the text
constexpr int Padding = 24; // from the frame to the text
constexpr int Gap = 16; // between the title, the message and the hint
constexpr std::string_view Title = "Вельмора не может продолжить работу";
constexpr std::string_view Hint = "Нажмите любую клавишу или щёлкните мышью, чтобы закрыть программу.";

// Breaks a word wider than `width` after as many characters as fit (at least one).
void split_word(std::string_view word, const platform::GlyphFont& font, int width, std::vector<std::string>& lines)
{
    while (!word.empty()) {
        std::size_t fit = 1;
        while (fit < word.size() && font.text_width(word.substr(0, fit + 1)) <= width)
            ++fit;
        lines.emplace_back(word.substr(0, fit));
        word.remove_prefix(fit);
    }
}

void draw_centred(platform::Bitmap& screen, int y, std::string_view cp1251, const platform::GlyphFont& font,
    platform::Pixel color)
{
    int const x = (screen.width() - font.text_width(cp1251)) / 2;
    platform::draw_text(screen, x, y, cp1251, font, color, Background);
}

}

std::vector<std::string> wrap_text(std::string_view cp1251, const platform::GlyphFont& font, int width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= cp1251.size()) {
        std::size_t const end = std::min(cp1251.find('\n', start), cp1251.size());
        std::string_view const paragraph = cp1251.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            std::size_t const space = std::min(paragraph.find(' ', at), paragraph.size());
            std::string_view const word = paragraph.substr(at, space - at);
            at = space + 1;
            if (word.empty())
                continue;
            std::string const joined = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            if (font.text_width(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty())
                lines.push_back(std::move(line));
            line.clear();
            if (font.text_width(word) <= width) {
                line = std::string(word);
            } else {
                split_word(word, font, width, lines);
                line = std::move(lines.back());
                lines.pop_back();
            }
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void draw_error_screen(platform::Bitmap& screen, const platform::GlyphFont& font, std::string_view message)
{
    platform::fill_rect(screen, screen.rect(), Background);
    int const width = screen.width() - 2 * Margin;
    std::vector<std::string> lines = wrap_text(platform::utf8_to_cp1251(message), font, width);
    int const line_height = font.height() + 2;
    // A message too long for the screen is cut, with its end marked.
    int const room = screen.height() - 2 * (Margin + Padding) - 2 * (line_height + Gap);
    auto const fits = static_cast<std::size_t>(std::max(1, room / line_height));
    if (lines.size() > fits) {
        lines.resize(fits);
        lines.back() += "\x85"; // an ellipsis in CP1251
    }

    int const height = line_height + Gap + static_cast<int>(lines.size()) * line_height + Gap + line_height;
    int y = (screen.height() - height) / 2;
    platform::draw_rectangle(screen,
        { Margin - Padding, y - Padding, screen.width() - Margin + Padding, y + height + Padding }, Frame, 2,
        Background);
    draw_centred(screen, y, platform::utf8_to_cp1251(Title), font, TitleColor);
    y += line_height + Gap;
    for (const std::string& line : lines) {
        draw_centred(screen, y, line, font, MessageColor);
        y += line_height;
    }
    y += Gap;
    draw_centred(screen, y, platform::utf8_to_cp1251(Hint), font, HintColor);
}
