#include "platform/os/reading_state.h"

#include "platform/encoding/cp1251.h"
#include "platform/os/file_system.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Header = "velmora-reading-state 1";
constexpr std::string_view CurrentKey = "current ";
constexpr std::size_t PlaceFields = 8;

// The bounds of a place's numbers: chapters and sub-topics as the work has
// them, pages and lines of a page file, a list's scroll.
constexpr int MaxChapter = 99;
constexpr int MaxTopic = 99;
constexpr int MaxLine = 100000;
constexpr int MaxScroll = 1000000;

std::optional<int> parse_number(std::string_view text, int max)
{
    int value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// A file name of the data's text folder: no folders, no control characters.
bool plain_file_name(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

std::optional<ReadingPlace> parse_place(std::string_view line)
{
    std::array<std::string_view, PlaceFields> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t const tab = line.find('\t', start);
        if (count == PlaceFields)
            return std::nullopt;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != PlaceFields)
        return std::nullopt;
    ReadingPlace place;
    auto const chapter = parse_number(fields[1], MaxChapter);
    auto const topic = parse_number(fields[2], MaxTopic);
    auto const page = parse_number(fields[3], MaxLine);
    auto const line_number = parse_number(fields[4], MaxLine);
    auto const scroll = parse_number(fields[5], MaxScroll);
    if (!chapter || *chapter < 1 || !topic || !page || !line_number || !scroll)
        return std::nullopt;
    auto file = utf8_to_cp1251_exact(fields[6]);
    auto text = utf8_to_cp1251_exact(fields[7]);
    if (!file || !plain_file_name(*file) || !text || text->size() > MaxPlaceTextBytes)
        return std::nullopt;
    for (char c : *text) {
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    }
    place.chapter = *chapter;
    place.topic = *topic;
    place.page = *page;
    place.line = *line_number;
    place.scroll = *scroll;
    place.file = std::move(*file);
    place.text = std::move(*text);
    return place;
}

void append_place(std::string& out, char kind, const ReadingPlace& place)
{
    out += kind;
    for (int number : { place.chapter, place.topic, place.page, place.line, place.scroll }) {
        out += '\t';
        out += std::to_string(number);
    }
    out += '\t';
    out += cp1251_to_utf8(place.file);
    out += '\t';
    out += cp1251_to_utf8(place_text(place.text));
    out += '\n';
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

void sync_path(const std::string& path)
{
    int const descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

bool write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t const done = ::write(descriptor, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}

std::string place_text(std::string_view shown)
{
    std::string text(shown.substr(0, MaxPlaceTextBytes));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return text;
}

std::optional<ReadingState> parse_reading_state(std::string_view text)
{
    // Every line ends with its line feed: a file cut short ends without one.
    if (!text.starts_with(Header) || text.empty() || text.back() != '\n')
        return std::nullopt;
    ReadingState state;
    bool current_seen = false;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t const end = text.find('\n', start);
        std::string_view const line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            if (line != Header)
                return std::nullopt;
            continue;
        }
        if (line.starts_with(CurrentKey)) {
            std::string_view number = line.substr(CurrentKey.size());
            bool const none = number == "-1";
            auto const value = none ? std::optional<int>(-1) : parse_number(number, MaxHistoryStops - 1);
            if (!value || current_seen)
                return std::nullopt;
            state.current = *value;
            current_seen = true;
            continue;
        }
        if (line.size() < 2 || line[1] != '\t' || (line[0] != 'h' && line[0] != 'b'))
            return std::nullopt;
        auto place = parse_place(line);
        if (!place)
            return std::nullopt;
        auto& list = line[0] == 'h' ? state.history : state.bookmarks;
        std::size_t const bound = line[0] == 'h' ? MaxHistoryStops : MaxBookmarks;
        if (list.size() == bound)
            return std::nullopt;
        list.push_back(std::move(*place));
    }
    if (!current_seen || state.current >= static_cast<int>(state.history.size()))
        return std::nullopt;
    if (state.current < 0 && !state.history.empty())
        return std::nullopt;
    return state;
}

std::string format_reading_state(const ReadingState& state)
{
    std::string out(Header);
    out += '\n';
    out += CurrentKey;
    out += std::to_string(state.history.empty() ? -1 : state.current);
    out += '\n';
    for (const ReadingPlace& place : state.history)
        append_place(out, 'h', place);
    for (const ReadingPlace& place : state.bookmarks)
        append_place(out, 'b', place);
    return out;
}

std::string reading_state_folder()
{
    std::string base;
    if (auto state_home = environment_value("XDG_STATE_HOME"); state_home && state_home->front() == '/')
        base = *state_home;
    else if (auto home = environment_value("HOME"); home && !home->empty())
        base = *home + "/.local/state";
    else
        return {};
    if (base.back() != '/')
        base += '/';
    return base + "velmora/";
}

std::string data_folder_key(std::string_view text_folder)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::path(text_folder), error);
    if (error)
        canonical = fs::path(text_folder).lexically_normal();
    // FNV-1a: the same across runs and builds.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : canonical.string()) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return hex(hash);
}

LoadedState load_reading_state(const std::string& path)
{
    LoadedState loaded;
    FileBytes const file = read_regular_file(path, MaxStateFileBytes);
    if (file.fault == FileFault::Missing)
        return loaded;
    if (file.fault == FileFault::None) {
        std::string_view const text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        if (auto state = parse_reading_state(text)) {
            loaded.state = std::move(*state);
            loaded.outcome = StateLoad::Loaded;
            return loaded;
        }
    }
    // Not ours, damaged, too large or unreadable: kept aside for whoever wants
    // to look at it, and out of the way of the next save.
    std::error_code error;
    fs::rename(path, path + ".bad", error);
    loaded.outcome = StateLoad::SetAside;
    return loaded;
}

bool save_reading_state(const std::string& path, const ReadingState& state)
{
    fs::path const target(path);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    std::string temporary = path + ".XXXXXX";
    int const descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    bool const written = write_all(descriptor, format_reading_state(state)) && ::fsync(descriptor) == 0;
    bool const closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_path(target.parent_path().string());
    return true;
}

}
