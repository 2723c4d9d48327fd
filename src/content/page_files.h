#pragma once

// The page files: how much of one a page shows, and the name of a chapter's
// page file, "s" chapter "b" topic ".txt", built and read in this one place.

#include "content/capacities.h"
#include "content/chapter_catalogue.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace content {

// A page shows 25 lines of its file (and records at most LinksPerPage links).
inline constexpr int LinesPerPage = 25;

inline std::string page_file_name(int chapter, int topic)
{
    return "s" + std::to_string(chapter) + "b" + std::to_string(topic) + ".txt";
}

// A chapter page named by an index entry or an atlas region.
struct PageTarget {
    int scene;
    int topic;
};

// A whole decimal int, or nothing.
inline std::optional<int> parse_decimal(std::string_view text)
{
    int value = 0;
    if (text.empty())
        return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "s" scene "b" topic "." ... (the first character is skipped unchecked, the
// "b" may be upper case); nothing unless the scene is a chapter, 1 to 15, and
// the topic a number.
inline std::optional<PageTarget> split_page_target(std::string_view target)
{
    if (target.size() < 2)
        return std::nullopt;
    std::size_t const letter = target.find_first_of("bB", 1);
    if (letter == std::string_view::npos)
        return std::nullopt;
    std::size_t const dot = target.find('.', letter + 1);
    if (dot == std::string_view::npos)
        return std::nullopt;
    auto scene = parse_decimal(target.substr(1, letter - 1));
    auto topic = parse_decimal(target.substr(letter + 1, dot - letter - 1));
    if (!scene || !topic || !is_chapter(*scene) || *topic < 0)
        return std::nullopt;
    return PageTarget { *scene, *topic };
}

}
