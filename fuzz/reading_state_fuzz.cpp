// The reader's state file: whatever the bytes, the reader keeps to its
// bounds, and what it accepts is written back to a file it reads the same.

#include "platform/os/reading_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    auto const state = platform::parse_reading_state(text);
    if (!state)
        return 0;
    check(state->history.size() <= platform::MaxHistoryStops);
    check(state->bookmarks.size() <= platform::MaxBookmarks);
    check(state->current >= -1 && state->current < static_cast<int>(state->history.size()));
    for (const auto* list : { &state->history, &state->bookmarks }) {
        for (const platform::ReadingPlace& place : *list) {
            check(!place.file.empty() && place.file.find('/') == std::string::npos);
            check(place.text.size() <= platform::MaxPlaceTextBytes);
            check(place.page >= 0 && place.line >= 0 && place.scroll >= 0 && place.chapter >= 1);
        }
    }
    auto const again = platform::parse_reading_state(platform::format_reading_state(*state));
    check(again.has_value());
    check(again->history.size() == state->history.size() && again->bookmarks.size() == state->bookmarks.size());
    check(again->current == state->current);
    for (std::size_t i = 0; i < state->history.size(); ++i) {
        check(again->history[i].file == state->history[i].file);
        check(again->history[i].text == state->history[i].text);
        check(again->history[i].page == state->history[i].page);
    }
    return 0;
}
