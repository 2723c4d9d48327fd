#pragma once

// The reader's places: the history of the pages jumped to (back and forward
// through it, as a browser does) and the bookmarks. Jumps are recorded as
// they happen; page turns and the list's scroll only move the stop shown.

#include "platform/os/reading_state.h"

#include <optional>
#include <utility>

using platform::ReadingPlace;

class ReadingMemory {
public:
    // Starts from a saved state: its stop shown is where the reader stopped last time.
    void restore(platform::ReadingState state);
    const platform::ReadingState& state() const { return m_state; }
    // Where the reader stopped when the program started; none on a first run.
    const std::optional<ReadingPlace>& resume() const { return m_resume; }

    // A jump to `place`: stops ahead of the one shown are dropped, and the
    // place becomes the shown stop unless it is the shown stop's very page.
    // Returns whether the history changed.
    bool record(const ReadingPlace& place);
    // Going back or forward arrived at stop `stop`, at `place` (the page file
    // may have moved its page).
    void arrive(int stop, const ReadingPlace& place);
    // The shown stop's page or list moved without a jump. Returns whether the page changed.
    bool follow(int page, int line, std::string_view text, int scroll);
    // The stop shown, if any.
    const ReadingPlace* shown() const;

    // The stop that going back or forward reaches. Outside a page (the main
    // menu is no stop) back is the stop shown last.
    std::optional<int> back_stop(bool on_page) const;
    std::optional<int> forward_stop() const;
    const ReadingPlace& stop(int index) const { return m_state.history.at(static_cast<std::size_t>(index)); }
    // A stop whose page is gone: it leaves the history.
    void drop_stop(int index);

    // Bookmarks: marks or unmarks `place`'s page; returns whether it is marked now.
    bool toggle_bookmark(const ReadingPlace& place);
    bool marked(std::string_view file, int page) const;
    void remove_bookmark(int index);
    // Whether a change was made that the form has not saved yet (a bookmark
    // removed in the layer); asking clears it.
    bool take_unsaved() { return std::exchange(m_unsaved, false); }
    // The last run's place is gone too.
    void drop_resume() { m_resume.reset(); }

private:
    platform::ReadingState m_state;
    std::optional<ReadingPlace> m_resume;
    bool m_unsaved { false };
};
