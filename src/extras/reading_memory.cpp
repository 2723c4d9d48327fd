#include "extras/reading_memory.h"

#include <algorithm>

void ReadingMemory::restore(platform::ReadingState state)
{
    m_state = std::move(state);
    m_resume.reset();
    if (const ReadingPlace* place = shown())
        m_resume = *place;
}

const ReadingPlace* ReadingMemory::shown() const
{
    int const current = m_state.current;
    if (current < 0 || current >= static_cast<int>(m_state.history.size()))
        return nullptr;
    return &m_state.history[static_cast<std::size_t>(current)];
}

bool ReadingMemory::record(const ReadingPlace& place)
{
    auto& history = m_state.history;
    if (const ReadingPlace* current = shown(); current && current->same_page(place) && current->scroll == place.scroll)
        return false;
    history.resize(static_cast<std::size_t>(m_state.current + 1));
    if (!history.empty() && history.back().same_page(place))
        history.back() = place;
    else
        history.push_back(place);
    if (history.size() > platform::MaxHistoryStops)
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(history.size() - platform::MaxHistoryStops));
    m_state.current = static_cast<int>(history.size()) - 1;
    return true;
}

void ReadingMemory::arrive(int stop, const ReadingPlace& place)
{
    if (stop < 0 || stop >= static_cast<int>(m_state.history.size())) {
        record(place);
        return;
    }
    m_state.current = stop;
    m_state.history[static_cast<std::size_t>(stop)] = place;
}

bool ReadingMemory::follow(int page, int line, std::string_view text, int scroll)
{
    if (m_state.current < 0 || m_state.current >= static_cast<int>(m_state.history.size()))
        return false;
    ReadingPlace& place = m_state.history[static_cast<std::size_t>(m_state.current)];
    place.scroll = scroll;
    if (place.page == page)
        return false;
    place.page = page;
    place.line = line;
    place.text = text;
    return true;
}

std::optional<int> ReadingMemory::back_stop(bool on_page) const
{
    int const stop = on_page ? m_state.current - 1 : m_state.current;
    if (stop < 0 || stop >= static_cast<int>(m_state.history.size()))
        return std::nullopt;
    return stop;
}

std::optional<int> ReadingMemory::forward_stop() const
{
    int const stop = m_state.current + 1;
    if (stop >= static_cast<int>(m_state.history.size()))
        return std::nullopt;
    return stop;
}

void ReadingMemory::drop_stop(int index)
{
    auto& history = m_state.history;
    if (index < 0 || index >= static_cast<int>(history.size()))
        return;
    history.erase(history.begin() + index);
    if (m_state.current >= index)
        m_state.current -= 1;
    if (m_state.current < 0 && !history.empty())
        m_state.current = 0;
}

bool ReadingMemory::toggle_bookmark(const ReadingPlace& place)
{
    auto& marks = m_state.bookmarks;
    auto const found
        = std::find_if(marks.begin(), marks.end(), [&](const ReadingPlace& mark) { return mark.same_page(place); });
    if (found != marks.end()) {
        marks.erase(found);
        return false;
    }
    if (marks.size() == platform::MaxBookmarks)
        marks.erase(marks.begin());
    marks.push_back(place);
    return true;
}

bool ReadingMemory::marked(std::string_view file, int page) const
{
    return std::any_of(m_state.bookmarks.begin(), m_state.bookmarks.end(),
        [&](const ReadingPlace& mark) { return mark.page == page && mark.file == file; });
}

void ReadingMemory::remove_bookmark(int index)
{
    auto& marks = m_state.bookmarks;
    if (index >= 0 && index < static_cast<int>(marks.size())) {
        marks.erase(marks.begin() + index);
        m_unsaved = true;
    }
}
