// The bookmarks layer: its rows, made when it opens, the keys and the pointer
// that choose among them, and the page a row opens.

#include "extras/bookmarks_layer.h"

#include "extras/layer_text.h"

#include "content/chapter_catalogue.h"
#include "navigation/chapter_catalogue.h"
#include "platform/encoding/cp1251.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/raster.h"

#include <algorithm>

using platform::KeyCode;

namespace {

constexpr platform::Pixel FrameBrown = platform::rgb(122, 82, 40);
constexpr platform::Pixel TitleBlue = content::LinkBlue;
constexpr platform::Pixel SelectedRed = platform::rgb(255, 0, 0);
constexpr platform::Pixel HintBrown = platform::rgb(96, 64, 32);

constexpr int TextLeftX = FindArea.left + 15;
constexpr int TextRightX = FindArea.right - 15;
constexpr int HeadTop = FindArea.top + 10;
constexpr int HintTop = FindArea.top + 28;
constexpr int SeparatorY = FindArea.top + 46;
constexpr int FirstRowTop = FindArea.top + 52;
constexpr int RowPitch = 35;
constexpr int TextOffset = 16;
constexpr int WheelRows = 3;

std::string cp(std::string_view utf8)
{
    return platform::utf8_to_cp1251(utf8);
}


int row_top(int row)
{
    return FirstRowTop + RowPitch * row;
}

}

std::string place_title(const ReadingPlace& place)
{
    std::string title;
    if (content::is_chapter(place.chapter)) {
        const ChapterEntry& chapter = chapter_entry(place.chapter);
        title = trimmed_blanks(chapter.status_title);
        if (place.topic >= 0 && place.topic < static_cast<int>(chapter.captions.size())) {
            title += " \x97 "; // an em dash in CP1251
            title += trimmed_blanks(chapter.captions[static_cast<std::size_t>(place.topic)]);
        }
    } else {
        title = place.file;
    }
    title += cp(", стр. ") + std::to_string(place.page + 1);
    return title;
}

PageRequest place_request(const ReadingPlace& place)
{
    PageRequest request;
    request.chapter = place.chapter;
    request.topic = place.topic;
    request.file = place.file;
    request.line = place.line;
    request.list = PageRequest::List::Exact;
    request.scroll = place.scroll;
    request.known_text = place.text;
    return request;
}

BookmarksLayer::BookmarksLayer(ReadingMemory& memory)
    : m_memory(memory)
{
}

void BookmarksLayer::open(platform::Point pointer)
{
    m_open = true;
    m_selected = 0;
    m_top = 0;
    m_pointer = pointer;
    make_rows();
}

void BookmarksLayer::close()
{
    m_open = false;
}

void BookmarksLayer::make_rows()
{
    m_rows.clear();
    static const std::string resume_word = cp("Продолжить чтение: ");
    if (const auto& resume = m_memory.resume())
        m_rows.push_back({ RowKind::Resume, 0, resume_word + place_title(*resume), resume->text });
    const auto& state = m_memory.state();
    for (int i = static_cast<int>(state.bookmarks.size()) - 1; i >= 0; --i) {
        const ReadingPlace& mark = state.bookmarks[static_cast<std::size_t>(i)];
        m_rows.push_back({ RowKind::Bookmark, i, place_title(mark), mark.text });
    }
    // The pages read lately, newest first, each page once.
    int recent = 0;
    for (int i = static_cast<int>(state.history.size()) - 1; i >= 0 && recent < BookmarkRecentRows; --i) {
        const ReadingPlace& stop = state.history[static_cast<std::size_t>(i)];
        bool seen = false;
        for (int j = static_cast<int>(state.history.size()) - 1; j > i && !seen; --j)
            seen = state.history[static_cast<std::size_t>(j)].same_page(stop);
        if (seen)
            continue;
        static const std::string recent_word = cp("Недавно: ");
        m_rows.push_back({ RowKind::Recent, i, recent_word + place_title(stop), stop.text });
        ++recent;
    }
    m_selected = std::clamp(m_selected, 0, std::max(static_cast<int>(m_rows.size()) - 1, 0));
    m_top = std::clamp(m_top, 0, std::max(static_cast<int>(m_rows.size()) - BookmarkVisibleRows, 0));
}

const ReadingPlace& BookmarksLayer::place_of(const Row& row) const
{
    switch (row.kind) {
    case RowKind::Resume:
        return *m_memory.resume();
    case RowKind::Bookmark:
        return m_memory.state().bookmarks.at(static_cast<std::size_t>(row.index));
    case RowKind::Recent:
        break;
    }
    return m_memory.state().history.at(static_cast<std::size_t>(row.index));
}

void BookmarksLayer::select(int row, LayerFrame& frame)
{
    int const count = static_cast<int>(m_rows.size());
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    if (row < m_top)
        m_top = row;
    if (row >= m_top + BookmarkVisibleRows)
        m_top = row - BookmarkVisibleRows + 1;
    if (row != m_selected)
        frame.redraw = true;
    m_selected = row;
}

void BookmarksLayer::open_selected(LayerFrame& frame)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()))
        return;
    frame.open = place_request(place_of(m_rows[static_cast<std::size_t>(m_selected)]));
    close();
    frame.redraw = true;
}

void BookmarksLayer::remove_selected(LayerFrame& frame)
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size()))
        return;
    const Row& row = m_rows[static_cast<std::size_t>(m_selected)];
    if (row.kind != RowKind::Bookmark)
        return;
    m_memory.remove_bookmark(row.index);
    make_rows();
    frame.redraw = true;
}

void BookmarksLayer::key_down(KeyCode key, platform::KeyMods, LayerFrame& frame)
{
    switch (key) {
    case KeyCode::Escape:
        close();
        frame.redraw = true;
        break;
    case KeyCode::Up:
        select(m_selected - 1, frame);
        break;
    case KeyCode::Down:
        select(m_selected + 1, frame);
        break;
    case KeyCode::PageUp:
        select(m_selected - BookmarkVisibleRows, frame);
        break;
    case KeyCode::PageDown:
        select(m_selected + BookmarkVisibleRows, frame);
        break;
    case KeyCode::Home:
        select(0, frame);
        break;
    case KeyCode::End:
        select(static_cast<int>(m_rows.size()) - 1, frame);
        break;
    case KeyCode::Return:
        open_selected(frame);
        break;
    case KeyCode::Delete:
        remove_selected(frame);
        break;
    default:
        break;
    }
}

void BookmarksLayer::key_press(std::uint8_t, LayerFrame&)
{
}

void BookmarksLayer::wheel(int steps, LayerFrame& frame)
{
    int const last_top = std::max(static_cast<int>(m_rows.size()) - BookmarkVisibleRows, 0);
    int const top = std::clamp(m_top - steps * WheelRows, 0, last_top);
    if (top == m_top)
        return;
    m_top = top;
    m_selected = std::clamp(m_selected, m_top, m_top + BookmarkVisibleRows - 1);
    frame.redraw = true;
}

std::optional<int> BookmarksLayer::row_at(platform::Point at) const
{
    if (at.y < row_top(0) - 2 || at.x <= FindArea.left || at.x >= FindArea.right)
        return std::nullopt;
    int const row = (at.y - (row_top(0) - 2)) / RowPitch;
    if (row >= BookmarkVisibleRows || m_top + row >= static_cast<int>(m_rows.size()))
        return std::nullopt;
    return m_top + row;
}

void BookmarksLayer::frame(LayerFrame& frame)
{
    platform::Point const at = frame.pointer;
    bool const moved = at.x != m_pointer.x || at.y != m_pointer.y;
    m_pointer = at;
    bool const click = frame.input == FrameInput::Click;
    if (click && !FindArea.holds_strictly(at.x, at.y)) {
        close();
        frame.redraw = true;
        return;
    }
    if (!click && !moved)
        return;
    auto const row = row_at(at);
    if (!row)
        return;
    select(*row, frame);
    if (click)
        open_selected(frame);
}

void BookmarksLayer::draw(platform::Bitmap& target, const platform::GlyphFont& font, int, bool whole)
{
    if (!whole)
        return;
    static const std::string head = cp("Закладки");
    static const std::string hint = cp("Enter — открыть, Delete — убрать закладку, Ctrl+D — отметить страницу, Esc — закрыть");
    static const std::string empty = cp("Закладок пока нет: Ctrl+D отмечает страницу.");
    int const width = TextRightX - TextLeftX;
    platform::Pixel const paper = platform::to_pixel(content::PageColor);
    platform::draw_rectangle(target, FindArea, FrameBrown, 1, paper);
    platform::draw_text(target, TextLeftX, HeadTop, head, font, platform::black_pixel, paper);
    platform::draw_text(target, TextLeftX, HintTop, fitted_text(font, hint, width), font, HintBrown, paper);
    platform::draw_line(target, { TextLeftX, SeparatorY }, { TextRightX, SeparatorY }, FrameBrown);
    if (m_rows.empty())
        platform::draw_text(target, TextLeftX, row_top(0), fitted_text(font, empty, width), font, HintBrown, paper);
    int const count = static_cast<int>(m_rows.size());
    for (int row = 0; row < BookmarkVisibleRows && m_top + row < count; ++row) {
        int const k = m_top + row;
        const Row& item = m_rows[static_cast<std::size_t>(k)];
        int const top = row_top(row);
        platform::draw_text(target, TextLeftX, top, fitted_text(font, item.title, width), font,
            k == m_selected ? SelectedRed : TitleBlue, paper);
        platform::draw_text(
            target, TextLeftX + 8, top + TextOffset, fitted_text(font, item.text, width - 8), font, platform::black_pixel, paper);
    }
}
