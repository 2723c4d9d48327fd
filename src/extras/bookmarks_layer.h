#pragma once

// The bookmarks layer «Закладки», over the page area as the search lies: first
// «Продолжить чтение» (where the reader stopped last time), then the pages
// marked, then the pages read lately. Each row is the page's title
// ("chapter — sub-topic, стр. N") and the page's first line. Ctrl+B opens it.

#include "extras/find_layer.h"
#include "extras/layer.h"
#include "extras/reading_memory.h"

#include <string>
#include <vector>

// How many rows the layer shows at once.
constexpr int BookmarkVisibleRows = 10;
// How many of the pages read lately it lists.
constexpr int BookmarkRecentRows = 20;

class BookmarksLayer final : public Layer {
public:
    explicit BookmarksLayer(ReadingMemory& memory);

    void open(platform::Point pointer);
    bool is_open() const override { return m_open; }
    void close() override;
    void key_down(platform::KeyCode key, platform::KeyMods mods, LayerFrame& frame) override;
    void key_press(std::uint8_t character, LayerFrame& frame) override;
    void wheel(int steps, LayerFrame& frame) override;
    void frame(LayerFrame& frame) override;
    void draw(platform::Bitmap& target, const platform::GlyphFont& font, int ticks, bool whole) override;
    platform::Rect quiet_band() const override { return {}; }

    enum class RowKind {
        Resume,
        Bookmark,
        Recent,
    };
    struct Row {
        RowKind kind;
        int index; // into the bookmarks or the history
        std::string title; // CP1251
        std::string text;
    };
    // What a test or the reader sees.
    const std::vector<Row>& rows() const { return m_rows; }
    int selected() const { return m_selected; }
    int top() const { return m_top; }

private:
    void make_rows();
    const ReadingPlace& place_of(const Row& row) const;
    void select(int row, LayerFrame& frame);
    void open_selected(LayerFrame& frame);
    void remove_selected(LayerFrame& frame);
    std::optional<int> row_at(platform::Point at) const;

    ReadingMemory& m_memory;
    bool m_open { false };
    std::vector<Row> m_rows;
    int m_selected { 0 };
    int m_top { 0 };
    platform::Point m_pointer;
};

// "Chapter — sub-topic, стр. N" of a place, CP1251.
std::string place_title(const ReadingPlace& place);
// The page a place asks for: its page file at its line, the list as it stood.
PageRequest place_request(const ReadingPlace& place);
