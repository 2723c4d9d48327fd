#include "content_sources.h"

#include "pronunciation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace contentgen {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return contents;
}

// Regular files of `folder` whose names end in `extension`, sorted by name.
std::vector<fs::path> files_in(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (auto const& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool is_comment_or_blank(std::string_view line)
{
    line = trim_blanks(line);
    return line.empty() || line.front() == '#';
}

// Calls `entry(line number, line)` for each line of `contents` that is neither
// blank nor a "#" comment, numbering lines from 1.
template <typename Entry> void for_each_entry(std::string_view contents, Entry&& entry)
{
    auto const lines = split_lines(contents);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!is_comment_or_blank(lines[i]))
            entry(static_cast<int>(i) + 1, std::string_view(lines[i]));
    }
}

// The three fields of a line split at `separator`, trimmed of blanks; nothing
// unless the line holds exactly two separators.
std::optional<std::array<std::string_view, 3>> three_fields(std::string_view line, char separator)
{
    auto const first = line.find(separator);
    auto const second = first == std::string_view::npos ? first : line.find(separator, first + 1);
    if (second == std::string_view::npos || line.find(separator, second + 1) != std::string_view::npos)
        return std::nullopt;
    return std::array { trim_blanks(line.substr(0, first)),
        trim_blanks(line.substr(first + 1, second - first - 1)), trim_blanks(line.substr(second + 1)) };
}

// "atlas12.txt" -> 12; anything else -> nothing.
std::optional<int> atlas_region_of(const std::string& file_name)
{
    constexpr std::string_view prefix = "atlas";
    constexpr std::string_view suffix = ".txt";
    if (file_name.size() <= prefix.size() + suffix.size() || !file_name.starts_with(prefix)
        || !file_name.ends_with(suffix))
        return std::nullopt;
    std::string_view const digits(
        file_name.data() + prefix.size(), file_name.size() - prefix.size() - suffix.size());
    if (digits.size() > 1 && digits.front() == '0')
        return std::nullopt;
    int region = 0;
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), region);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return region;
}

void read_pages(const fs::path& content, ContentSources& sources)
{
    for (auto const& path : files_in(content / "text", ".txt")) {
        std::string const name = path.filename().string();
        auto contents = read_file(path);
        if (!contents) {
            sources.read_problems.push_back({ "text/" + name, 0, "cannot be read" });
            continue;
        }
        sources.pages.push_back({ name, {}, split_lines(*contents), {} });
    }
}

void read_index(const fs::path& content, ContentSources& sources)
{
    for (auto const& path : files_in(content / "index", ".txt")) {
        std::string const file = "index/" + path.filename().string();
        auto contents = read_file(path);
        if (!contents) {
            sources.read_problems.push_back({ file, 0, "cannot be read" });
            continue;
        }
        for_each_entry(*contents, [&](int line_number, std::string_view line) {
            auto const fields = three_fields(line, '|');
            if (!fields) {
                sources.read_problems.push_back(
                    { file, line_number, "an index line reads \"Keyword|page file|words of the page\" (three fields)" });
                return;
            }
            auto const& [keyword, target, anchor] = *fields;
            sources.index.push_back(
                { file, line_number, std::string(keyword), std::string(target), std::string(anchor), -1 });
        });
    }
}

void read_atlas(const fs::path& content, ContentSources& sources)
{
    for (auto const& path : files_in(content / "atlas", ".txt")) {
        std::string const name = path.filename().string();
        auto const region = atlas_region_of(name);
        if (!region) {
            sources.read_problems.push_back(
                { "atlas/" + name, 0, "not an atlas description name (atlas<n>.txt)" });
            continue;
        }
        auto contents = read_file(path);
        if (!contents) {
            sources.read_problems.push_back({ "atlas/" + name, 0, "cannot be read" });
            continue;
        }
        sources.atlas.push_back({ *region, split_lines(*contents) });
    }
    std::sort(sources.atlas.begin(), sources.atlas.end(),
        [](AtlasSource const& a, AtlasSource const& b) { return a.region < b.region; });
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

void read_media(const fs::path& content, ContentSources& sources)
{
    auto contents = read_file(content / "media.txt");
    if (!contents) {
        sources.read_problems.push_back({ "media.txt", 0, "missing or unreadable" });
        return;
    }
    for_each_entry(*contents, [&](int line_number, std::string_view line) {
        line = trim_blanks(line);
        auto const kind_end = line.find_first_of(" \t");
        std::string_view const kind = line.substr(0, kind_end);
        std::string_view rest
            = kind_end == std::string_view::npos ? std::string_view() : trim_blanks(line.substr(kind_end));
        auto const file_end = rest.find_first_of(" \t");
        std::string_view const file = rest.substr(0, file_end);
        std::string_view const subject
            = file_end == std::string_view::npos ? std::string_view() : trim_blanks(rest.substr(file_end));
        MediaItem item;
        item.source_line = line_number;
        if (kind == "B") {
            item.kind = MediaKind::Picture;
        } else if (kind == "V") {
            item.kind = MediaKind::Clip;
        } else {
            sources.read_problems.push_back(
                { "media.txt", line_number, "the kind is B (picture) or V (clip)" });
            return;
        }
        if (file.empty() || subject.empty()) {
            sources.read_problems.push_back(
                { "media.txt", line_number, "a line reads: kind, file name, subject" });
            return;
        }
        std::string_view const extension = item.kind == MediaKind::Picture ? ".bmp" : ".avi";
        if (!ends_with_ignoring_case(file, extension)
            || file.find_first_of("/\\_") != std::string_view::npos) {
            sources.read_problems.push_back({ "media.txt", line_number,
                "a " + std::string(kind) + " file is a plain name ending in " + std::string(extension)
                    + " (no folders, no \"_\")" });
            return;
        }
        item.file = std::string(file);
        item.subject = std::string(subject);
        sources.media.push_back(std::move(item));
    });
}

// facts.txt: "name<TAB>value<TAB>files separated by blanks". The table is
// optional; without it no fact is checked.
void read_facts(const fs::path& content, ContentSources& sources)
{
    std::error_code error;
    if (!fs::exists(content / "facts.txt", error))
        return;
    auto contents = read_file(content / "facts.txt");
    if (!contents) {
        sources.read_problems.push_back({ "facts.txt", 0, "cannot be read" });
        return;
    }
    for_each_entry(*contents, [&](int line_number, std::string_view line) {
        FactSource fact;
        fact.source_line = line_number;
        if (auto const fields = three_fields(line, '\t')) {
            fact.name = std::string((*fields)[0]);
            fact.value = std::string((*fields)[1]);
            std::string_view files = (*fields)[2];
            while (!files.empty()) {
                auto const start = files.find_first_not_of(" \t\r");
                if (start == std::string_view::npos)
                    break;
                files.remove_prefix(start);
                auto const end = files.find_first_of(" \t\r");
                fact.files.emplace_back(files.substr(0, end));
                files.remove_prefix(end == std::string_view::npos ? files.size() : end);
            }
        }
        if (fact.name.empty() || fact.value.empty() || fact.files.empty()) {
            sources.read_problems.push_back({ "facts.txt", line_number,
                "a fact line reads: name, value and the files that state it, separated by tabs" });
            return;
        }
        sources.facts.push_back(std::move(fact));
    });
}

// speech/ru_extra: the pronunciation list of the narration. Optional; without
// it espeak-ng reads every word its own way.
void read_pronunciations(const fs::path& content, ContentSources& sources)
{
    std::error_code error;
    fs::path const path = content / "speech" / "ru_extra";
    if (!fs::exists(path, error))
        return;
    auto contents = read_file(path);
    if (!contents) {
        sources.read_problems.push_back({ "speech/ru_extra", 0, "cannot be read" });
        return;
    }
    sources.pronunciations = parse_pronunciations(*contents, "speech/ru_extra", sources.read_problems);
}

}

std::string format_problem(const Problem& problem)
{
    if (problem.line > 0)
        return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
    return problem.file + ": " + problem.message;
}

int written_line(const PageSource& page, std::size_t index)
{
    if (page.origin.empty())
        return static_cast<int>(index) + 1;
    return index < page.origin.size() ? page.origin[index] : 0;
}

std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto const end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

ContentSources read_content_sources(const std::string& content_dir)
{
    fs::path const content(content_dir);
    ContentSources sources;
    read_pages(content, sources);
    read_index(content, sources);
    read_atlas(content, sources);
    read_media(content, sources);
    read_facts(content, sources);
    read_pronunciations(content, sources);
    return sources;
}

}
