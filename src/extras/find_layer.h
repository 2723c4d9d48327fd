#pragma once

// The full-text search, a layer over the page area of the chapter screen (and
// in the same place over the main menu): the reader types words and gets the
// pages that hold them in any of their forms, best first, each a title line
// and one line of the page with the words marked. F3 or Ctrl+F opens it.

#include "content/screen_layout.h"
#include "extras/layer.h"
#include "platform/geometry.h"
#include "platform/services/text_search.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Clipboard;
}

// Where the search lies: the chapter screen's page area.
constexpr platform::Rect FindArea = content::PageArea;
// How many results the search shows at once.
constexpr int FindVisibleHits = 9;
// How many results a query asks for: a count line says how many pages there are in all.
constexpr int FindMaxHits = 100;
// The longest query: more than the search line shows and any reader means.
constexpr std::size_t FindMaxQueryLength = 200;

class FindLayer final : public Layer {
public:
    FindLayer(platform::TextSearch& search, platform::Clipboard& clipboard);

    // Opens the search over `scene` (the main menu, or a chapter: then its own
    // pages come first). The last query comes back chosen whole.
    void open(int scene, platform::Point pointer);

    bool is_open() const override { return m_open; }
    void close() override;
    void key_down(platform::KeyCode key, platform::KeyMods mods, LayerFrame& frame) override;
    void key_press(std::uint8_t character, LayerFrame& frame) override;
    void wheel(int steps, LayerFrame& frame) override;
    void frame(LayerFrame& frame) override;
    void draw(platform::Bitmap& target, const platform::GlyphFont& font, int ticks, bool whole) override;
    platform::Rect quiet_band() const override;

    // What a test or the reader sees.
    const std::string& text() const { return m_text; }
    std::size_t caret() const { return m_caret; }
    int selected() const { return m_selected; }
    int top() const { return m_top; }
    const platform::SearchResults& results() const { return m_results; }
    bool whole_work() const { return m_scope == Scope::WholeWork; }
    // Where the list stands ("1–9 из 86"), CP1251; empty without results.
    const std::string& position_text() const { return m_position; }
    // The status line ("Найдено страниц: 86"), CP1251.
    const std::string& status_text() const { return m_status; }

private:
    enum class Scope {
        WholeWork, // every page; in a chapter, its own pages first
        Chapter, // the pages of the chapter it was opened over
    };
    enum class Focus {
        Query, // the keys edit the query, the caret shows
        Results, // the keys move through the results
    };

    void run(LayerFrame& frame);
    void apply_scope();
    void make_texts();
    void edited(LayerFrame& frame);
    void fit_query(const platform::GlyphFont& font);
    void select(int hit, LayerFrame& frame);
    void scroll_to(int top, LayerFrame& frame);
    void open_selected(LayerFrame& frame);
    void insert(std::string_view cp1251);
    void delete_word_before_caret();
    void paste();
    void pointer_input(LayerFrame& frame);
    void draw_query(platform::Bitmap& target, const platform::GlyphFont& font);
    void draw_caret(platform::Bitmap& target, const platform::GlyphFont& font, int ticks);

    platform::TextSearch& m_search;
    platform::Clipboard& m_clipboard;

    bool m_open { false };
    int m_chapter { 0 }; // the chapter it was opened over; 0 in the main menu
    Scope m_scope { Scope::WholeWork };
    Focus m_focus { Focus::Query };
    std::string m_text; // what the reader typed, CP1251
    std::size_t m_caret { 0 }; // a byte of m_text
    // The text is shown chosen whole: the next character replaces it, Backspace empties it.
    bool m_replace_on_type { false };
    platform::SearchResults m_results;
    // The index was not ready when the results were made: they are made again once it is.
    bool m_waiting { false };
    int m_selected { 0 }; // into m_results.hits
    int m_top { 0 }; // the hit shown first
    // Hover selects only when the pointer moves: where it was last seen.
    platform::Point m_pointer;

    // Made with the results, so that drawing them makes no text: each hit's
    // title line, the count line, where the list stands, the note on how the
    // results were found, and the scope.
    std::vector<std::string> m_titles;
    std::string m_status;
    std::string m_position;
    std::string m_note;

    // The part of the query the search line shows, fitted once a change:
    // bytes [m_shown_begin, m_shown_end), and where the caret stands in it.
    bool m_fitted { false };
    std::size_t m_shown_begin { 0 };
    std::size_t m_shown_end { 0 };
    int m_caret_x { 0 };
    std::vector<int> m_text_widths;
};

// Where F3 and Shift+F3 go on from a page file that shows found words: the
// page file after (or before) the chapter's sub-topic `topic` in the order of
// the work that holds the words of `query`, at the line the search found
// best there; none when no other page file does.
enum class FindDirection {
    Next,
    Previous,
};
std::optional<PageRequest> next_marked_file(
    platform::TextSearch& search, std::string_view query, int chapter, int topic, FindDirection direction);
