// The full-text search layer: the query line and its keys, running the query
// as the reader types, the results and their scroll, and the page a result
// opens with the found words marked on it.

#include "extras/find_layer.h"

#include "extras/layer_text.h"

#include "content/chapter_catalogue.h"
#include "content/page_files.h"
#include "navigation/chapter_catalogue.h"
#include "platform/encoding/cp1251.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/font.h"
#include "platform/gfx/raster.h"
#include "platform/services/clipboard.h"

#include <algorithm>
#include <string_view>
#include <utility>

using platform::KeyCode;
using platform::KeyMods;

namespace {

constexpr platform::Pixel FrameBrown = platform::rgb(122, 82, 40);
constexpr platform::Pixel LineBrush = content::IndexPaper; // the search line's paper, as the index's
constexpr platform::Pixel TitleBlue = content::LinkBlue; // as the page links
constexpr platform::Pixel SelectedRed = platform::rgb(255, 0, 0);
constexpr platform::Pixel HintBrown = platform::rgb(96, 64, 32);
constexpr platform::Pixel MarkerBrush = platform::rgb(255, 196, 70);
constexpr platform::Pixel ChosenText = platform::rgb(255, 255, 255);

constexpr int TextLeftX = FindArea.left + 15;
constexpr int TextRightX = FindArea.right - 15;
constexpr platform::Rect SearchBox { FindArea.left + 10, FindArea.top + 8, FindArea.right - 10, FindArea.top + 28 };
constexpr int SearchTextTop = SearchBox.top + 4;
constexpr int HintTop = FindArea.top + 34;
constexpr int StatusTop = FindArea.top + 50;
constexpr int NoteTop = FindArea.top + 66;
constexpr int SeparatorY = FindArea.top + 84;
constexpr int FirstHitTop = FindArea.top + 90;
constexpr int HitPitch = 35;
constexpr int SnippetOffset = 16;
// The inside of the search line, repainted when the caret blinks.
constexpr platform::Rect QueryBand { SearchBox.left + 1, SearchBox.top + 1, SearchBox.right - 1, SearchBox.bottom - 1 };
constexpr int QueryWidth = TextRightX - TextLeftX;
// How many results a notch of the wheel scrolls.
constexpr int WheelRows = 3;
// How many pages F3 looks through for the next one that holds the words.
constexpr std::size_t MaxMarkedPages = 2000;

const std::string& cp(std::string_view utf8, std::string& cache)
{
    if (cache.empty())
        cache = platform::utf8_to_cp1251(utf8);
    return cache;
}

const std::string& hint_text()
{
    static std::string text;
    return cp("Стрелки — выбор, Enter — открыть, Tab — где искать, Esc — закрыть", text);
}

// How many bytes of `text` fit in `width` pixels.
std::size_t fitting(const platform::GlyphFont& font, std::string_view text, int width)
{
    return fitted_text(font, text, width).size();
}

void draw_clipped(platform::Bitmap& dst, int x, int y, std::string_view text, const platform::GlyphFont& font,
    platform::Pixel color, platform::Pixel background)
{
    text = text.substr(0, fitting(font, text, TextRightX - x));
    platform::draw_text(dst, x, y, text, font, color, background);
}

// Draws `text` at x, y with the marked byte ranges on the marker's paper.
void draw_marked(platform::Bitmap& dst, int x, int y, std::string_view text,
    std::span<const platform::SnippetMark> marks, const platform::GlyphFont& font, platform::Pixel color,
    platform::Pixel background)
{
    std::size_t const shown = fitting(font, text, TextRightX - x);
    text = text.substr(0, shown);
    platform::draw_text(dst, x, y, text, font, color, background);
    for (const platform::SnippetMark& mark : marks) {
        if (mark.begin >= mark.end || mark.begin >= shown)
            continue;
        std::size_t const end = std::min(mark.end, shown);
        int const left = x + font.text_width(text.substr(0, mark.begin));
        platform::draw_text(dst, left, y, text.substr(mark.begin, end - mark.begin), font, color, MarkerBrush);
    }
}

int hit_top(int row)
{
    return FirstHitTop + HitPitch * row;
}

// The result row under `y`, counted from the first one shown.
std::optional<int> row_at(int y)
{
    if (y < hit_top(0) - 2)
        return std::nullopt;
    int const row = (y - (hit_top(0) - 2)) / HitPitch;
    if (row >= FindVisibleHits)
        return std::nullopt;
    return row;
}


// "Chapter — sub-topic, стр. N", from the chapter catalogue.
std::string hit_title(const platform::SearchHit& hit)
{
    static std::string page_word;
    std::string title;
    if (content::is_chapter(hit.chapter)) {
        const ChapterEntry& chapter = chapter_entry(hit.chapter);
        title = trimmed_blanks(chapter.status_title);
        if (hit.topic >= 0 && hit.topic < static_cast<int>(chapter.captions.size())) {
            title += " \x97 "; // an em dash in CP1251
            title += chapter.captions[static_cast<std::size_t>(hit.topic)];
        }
    }
    title += cp(", стр. ", page_word);
    title += std::to_string(hit.line / content::LinesPerPage + 1);
    return title;
}

bool is_blank(char c)
{
    return c == ' ';
}

}

FindLayer::FindLayer(platform::TextSearch& search, platform::Clipboard& clipboard)
    : m_search(search)
    , m_clipboard(clipboard)
{
    m_text.reserve(FindMaxQueryLength);
    m_text_widths.reserve(FindMaxQueryLength + 1);
}

void FindLayer::open(int scene, platform::Point pointer)
{
    if (m_open)
        return;
    m_open = true;
    m_chapter = content::is_chapter(scene) ? scene : 0;
    m_scope = Scope::WholeWork;
    m_focus = Focus::Query;
    m_caret = m_text.size();
    // The last search comes back chosen whole: typing replaces it, the keys browse it.
    m_replace_on_type = !m_text.empty();
    m_pointer = pointer;
    LayerFrame frame;
    run(frame);
}

void FindLayer::close()
{
    m_open = false;
}

void FindLayer::run(LayerFrame& frame)
{
    m_waiting = !m_search.find(m_text, FindMaxHits, m_results);
    apply_scope();
    m_selected = 0;
    m_top = 0;
    make_texts();
    frame.redraw = true;
}

// In a chapter its own pages come first, or are the only ones.
void FindLayer::apply_scope()
{
    if (m_chapter == 0)
        return;
    auto const in_chapter = [&](const platform::SearchHit& hit) { return hit.chapter == m_chapter; };
    std::vector<platform::SearchHit>& hits = m_results.hits;
    if (m_scope == Scope::WholeWork) {
        // The chapter's own pages first, each group in the engine's order.
        // (Done by hand: a stable partition takes a buffer of the library's
        // own, which the sanitizer builds see allocated and freed by different means.)
        std::vector<platform::SearchHit> ordered;
        ordered.reserve(hits.size());
        for (bool const own : { true, false }) {
            for (platform::SearchHit& hit : hits) {
                if (in_chapter(hit) == own)
                    ordered.push_back(std::move(hit));
            }
        }
        hits = std::move(ordered);
        return;
    }
    hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const auto& hit) { return !in_chapter(hit); }),
        hits.end());
    m_results.total_pages = static_cast<int>(hits.size());
    m_results.total_estimated = false;
}

void FindLayer::make_texts()
{
    m_titles.resize(m_results.hits.size());
    for (std::size_t i = 0; i < m_results.hits.size(); ++i)
        m_titles[i] = hit_title(m_results.hits[i]);
    static std::string preparing, found, nothing, unavailable, perhaps, of_word, about;
    m_note.clear();
    if (m_waiting) {
        m_status = m_search.state() == platform::SearchState::Unavailable
            ? cp("Поиск по тексту недоступен", unavailable)
            : cp("Подготовка поиска…", preparing);
    } else if (m_text.find_first_not_of(' ') == std::string::npos) {
        m_status.clear();
    } else if (m_results.hits.empty()) {
        m_status = cp("Ничего не найдено", nothing);
        if (!m_results.suggestion.empty())
            m_note = cp("Возможно, вы искали: ", perhaps);
    } else {
        m_status = cp("Найдено страниц: ", found) + (m_results.total_estimated ? cp("около ", about) : "")
            + std::to_string(m_results.total_pages);
    }
    m_position.clear();
    int const count = static_cast<int>(m_results.hits.size());
    if (count > 0) {
        int const last = std::min(m_top + FindVisibleHits, count);
        m_position = std::to_string(m_top + 1) + "\x96" + std::to_string(last) + cp(" из ", of_word)
            + std::to_string(count);
    }
}

void FindLayer::edited(LayerFrame& frame)
{
    m_fitted = false;
    m_focus = Focus::Query;
    run(frame);
}

void FindLayer::select(int hit, LayerFrame& frame)
{
    int const count = static_cast<int>(m_results.hits.size());
    if (count == 0)
        return;
    hit = std::clamp(hit, 0, count - 1);
    if (hit != m_selected)
        frame.redraw = true;
    m_selected = hit;
    if (m_selected < m_top)
        scroll_to(m_selected, frame);
    if (m_selected > m_top + FindVisibleHits - 1)
        scroll_to(m_selected - (FindVisibleHits - 1), frame);
}

void FindLayer::scroll_to(int top, LayerFrame& frame)
{
    int const count = static_cast<int>(m_results.hits.size());
    top = std::clamp(top, 0, std::max(count - FindVisibleHits, 0));
    if (top == m_top)
        return;
    m_top = top;
    make_texts();
    frame.redraw = true;
}

void FindLayer::open_selected(LayerFrame& frame)
{
    if (m_results.hits.empty()) {
        // Nothing found: Enter searches the suggested spelling.
        if (!m_results.suggestion.empty()) {
            m_text = m_results.suggestion.substr(0, FindMaxQueryLength);
            m_caret = m_text.size();
            m_replace_on_type = false;
            edited(frame);
        }
        return;
    }
    const platform::SearchHit& hit = m_results.hits[static_cast<std::size_t>(m_selected)];
    if (!content::is_chapter(hit.chapter))
        return;
    // The page's file changed since the index read it: the search says so and
    // is made again; the results come back once it is ready.
    if (m_search.hit_page_changed(hit)) {
        static std::string changed;
        m_results.clear();
        m_waiting = true;
        make_texts();
        m_status = cp("страница изменилась, поиск обновляется", changed);
        frame.redraw = true;
        return;
    }
    PageRequest request;
    request.chapter = hit.chapter;
    request.topic = hit.topic;
    request.line = hit.line;
    request.list = PageRequest::List::ShowTopic;
    request.marks = m_text;
    frame.open = std::move(request);
    close();
}

void FindLayer::insert(std::string_view cp1251)
{
    if (m_replace_on_type) {
        m_text.clear();
        m_caret = 0;
    }
    m_replace_on_type = false;
    for (char c : cp1251) {
        if (m_text.size() >= FindMaxQueryLength)
            break;
        auto const byte = static_cast<std::uint8_t>(c);
        // Line breaks and tabs of pasted text become blanks; other control characters are dropped.
        if (byte < 32 && c != '\n' && c != '\r' && c != '\t')
            continue;
        if (byte == 127)
            continue;
        m_text.insert(m_caret, 1, byte < 32 ? ' ' : c);
        ++m_caret;
    }
}

void FindLayer::delete_word_before_caret()
{
    std::size_t from = m_caret;
    while (from > 0 && is_blank(m_text[from - 1]))
        --from;
    while (from > 0 && !is_blank(m_text[from - 1]))
        --from;
    m_text.erase(from, m_caret - from);
    m_caret = from;
}

void FindLayer::paste()
{
    std::string const pasted = platform::utf8_to_cp1251(m_clipboard.text());
    insert(pasted);
}

void FindLayer::key_down(KeyCode key, KeyMods mods, LayerFrame& frame)
{
    bool const ctrl = holds(mods, KeyMods::Ctrl);
    int const count = static_cast<int>(m_results.hits.size());
    auto move_caret = [&](std::size_t to) {
        m_replace_on_type = false;
        m_focus = Focus::Query;
        m_caret = std::min(to, m_text.size());
        m_fitted = false;
        frame.redraw = true;
    };
    switch (key) {
    case KeyCode::Back:
        if (m_replace_on_type) {
            m_text.clear();
            m_caret = 0;
        } else if (ctrl) {
            delete_word_before_caret();
        } else if (m_caret > 0) {
            m_text.erase(m_caret - 1, 1);
            --m_caret;
        }
        m_replace_on_type = false;
        edited(frame);
        break;
    case KeyCode::Delete:
        if (m_replace_on_type) {
            m_text.clear();
            m_caret = 0;
        } else if (m_caret < m_text.size()) {
            m_text.erase(m_caret, 1);
        }
        m_replace_on_type = false;
        edited(frame);
        break;
    case KeyCode::Return:
        open_selected(frame);
        break;
    case KeyCode::Escape:
        close();
        frame.redraw = true;
        break;
    case KeyCode::Tab:
        // Only over a chapter is there a choice of where to look.
        if (m_chapter != 0) {
            m_scope = m_scope == Scope::WholeWork ? Scope::Chapter : Scope::WholeWork;
            run(frame);
        }
        break;
    case KeyCode::Left:
        move_caret(m_caret > 0 ? m_caret - 1 : 0);
        break;
    case KeyCode::Right:
        move_caret(m_caret + 1);
        break;
    case KeyCode::Up:
        m_focus = Focus::Results;
        select(m_selected - 1, frame);
        frame.redraw = true;
        break;
    case KeyCode::Down:
        m_focus = Focus::Results;
        select(m_selected + 1, frame);
        frame.redraw = true;
        break;
    case KeyCode::PageUp:
        m_focus = Focus::Results;
        select(m_selected - FindVisibleHits, frame);
        frame.redraw = true;
        break;
    case KeyCode::PageDown:
        m_focus = Focus::Results;
        select(m_selected + FindVisibleHits, frame);
        frame.redraw = true;
        break;
    case KeyCode::Home:
        if (m_focus == Focus::Query && !ctrl)
            move_caret(0);
        else
            select(0, frame);
        break;
    case KeyCode::End:
        if (m_focus == Focus::Query && !ctrl)
            move_caret(m_text.size());
        else
            select(count - 1, frame);
        break;
    default:
        if (ctrl && key == static_cast<KeyCode>('V')) {
            paste();
            edited(frame);
        }
        break;
    }
}

void FindLayer::key_press(std::uint8_t character, LayerFrame& frame)
{
    if (character < 32 || character == 127)
        return;
    char const c = static_cast<char>(character);
    insert(std::string_view(&c, 1));
    edited(frame);
}

void FindLayer::wheel(int steps, LayerFrame& frame)
{
    scroll_to(m_top - steps * WheelRows, frame);
}

void FindLayer::frame(LayerFrame& frame)
{
    // Results asked for before the index was ready are made once it is; a
    // query that found nothing is run again once its suggested spelling,
    // worked out on the search's worker, has come.
    if ((m_waiting && m_search.state() != platform::SearchState::Preparing) || m_search.suggestion_arrived())
        run(frame);
    pointer_input(frame);
}

// The mouse: a result under a pointer that moves is selected, a click opens
// it; a click on the suggested spelling searches it, one on the search line
// gives it the keys, one outside the search closes it.
void FindLayer::pointer_input(LayerFrame& frame)
{
    platform::Point const at = frame.pointer;
    bool const moved = at.x != m_pointer.x || at.y != m_pointer.y;
    m_pointer = at;
    bool const click = frame.input == FrameInput::Click;
    if (!FindArea.holds_strictly(at.x, at.y)) {
        if (click) {
            close();
            frame.redraw = true;
        }
        return;
    }
    if (!click && !moved)
        return;
    if (SearchBox.holds_strictly(at.x, at.y)) {
        if (click && m_focus != Focus::Query) {
            m_focus = Focus::Query;
            frame.redraw = true;
        }
        return;
    }
    if (m_results.hits.empty()) {
        if (click && !m_results.suggestion.empty() && at.y > NoteTop - 2 && at.y < NoteTop + 15)
            open_selected(frame);
        return;
    }
    std::optional<int> const row = row_at(at.y);
    int const count = static_cast<int>(m_results.hits.size());
    if (!row || m_top + *row >= count)
        return;
    int const hit = m_top + *row;
    if (hit != m_selected) {
        m_selected = hit;
        frame.redraw = true;
    }
    if (click)
        open_selected(frame);
}

// The part of the query that the line shows: all of it when it fits, else a
// stretch that holds the caret. Once a change, in one pass over the text.
void FindLayer::fit_query(const platform::GlyphFont& font)
{
    if (m_fitted)
        return;
    m_text_widths.resize(m_text.size() + 1);
    m_text_widths[0] = 0;
    for (std::size_t i = 0; i < m_text.size(); ++i)
        m_text_widths[i + 1] = m_text_widths[i] + font.glyph(static_cast<std::uint8_t>(m_text[i])).advance;
    auto width = [&](std::size_t from, std::size_t to) { return m_text_widths[to] - m_text_widths[from]; };
    std::size_t const n = m_text.size();
    m_shown_begin = std::min(m_shown_begin, m_caret);
    if (width(0, n) <= QueryWidth)
        m_shown_begin = 0;
    // The caret stays inside: move the start on until the stretch up to the caret fits.
    while (m_shown_begin < m_caret && width(m_shown_begin, m_caret) > QueryWidth)
        ++m_shown_begin;
    // No room left unused at the end while text before the start could use it.
    while (m_shown_begin > 0 && width(m_shown_begin - 1, n) <= QueryWidth)
        --m_shown_begin;
    m_shown_end = m_shown_begin;
    while (m_shown_end < n && width(m_shown_begin, m_shown_end + 1) <= QueryWidth)
        ++m_shown_end;
    m_caret_x = TextLeftX + width(m_shown_begin, m_caret);
    m_fitted = true;
}

void FindLayer::draw_query(platform::Bitmap& target, const platform::GlyphFont& font)
{
    fit_query(font);
    std::string_view const shown = std::string_view(m_text).substr(m_shown_begin, m_shown_end - m_shown_begin);
    platform::fill_rect(target, QueryBand, LineBrush);
    if (m_replace_on_type)
        platform::draw_text(target, TextLeftX, SearchTextTop, shown, font, ChosenText, TitleBlue);
    else
        platform::draw_text(target, TextLeftX, SearchTextTop, shown, font, TitleBlue, LineBrush);
}

void FindLayer::draw_caret(platform::Bitmap& target, const platform::GlyphFont& font, int ticks)
{
    if (m_focus != Focus::Query)
        return;
    bool const lit = ticks % 30 >= 16;
    platform::Pixel const color = lit || (m_replace_on_type && !m_text.empty()) ? TitleBlue : LineBrush;
    if (!lit && !m_replace_on_type) {
        // The caret may stand between two letters: the unlit caret is the line without it.
        draw_query(target, font);
        return;
    }
    platform::draw_line(target, { m_caret_x, SearchTextTop - 1 }, { m_caret_x, SearchTextTop + font.height() }, color);
}

void FindLayer::draw(platform::Bitmap& target, const platform::GlyphFont& font, int ticks, bool whole)
{
    fit_query(font);
    if (!whole) {
        // A quiet frame: only the caret blinks, and only when its phase turns.
        if (ticks % 30 == 0 || ticks % 30 == 16)
            draw_caret(target, font, ticks);
        return;
    }
    platform::Pixel const paper = platform::to_pixel(content::PageColor);
    platform::draw_rectangle(target, FindArea, FrameBrown, 1, paper);
    platform::draw_rectangle(target, SearchBox, FrameBrown, 1, LineBrush);
    draw_query(target, font);
    draw_caret(target, font, ticks);
    draw_clipped(target, TextLeftX, HintTop, hint_text(), font, HintBrown, paper);
    draw_clipped(target, TextLeftX, StatusTop, m_status, font, platform::black_pixel, paper);
    if (!m_position.empty())
        platform::draw_text(target, TextRightX - font.text_width(m_position), StatusTop, m_position, font,
            HintBrown, paper);
    int note_right = TextRightX;
    if (m_chapter != 0) {
        static std::string whole_work, this_chapter;
        const std::string& scope = m_scope == Scope::WholeWork ? cp("Tab: во всём справочнике", whole_work)
                                                               : cp("Tab: в этом разделе", this_chapter);
        note_right = TextRightX - font.text_width(scope) - 10;
        platform::draw_text(target, TextRightX - font.text_width(scope), NoteTop, scope, font, HintBrown, paper);
    }
    if (!m_note.empty()) {
        std::string_view note = m_note;
        note = note.substr(0, fitting(font, note, note_right - TextLeftX));
        platform::draw_text(target, TextLeftX, NoteTop, note, font, platform::black_pixel, paper);
        if (m_results.hits.empty() && !m_results.suggestion.empty()) {
            int const x = TextLeftX + font.text_width(note);
            std::string_view suggestion = m_results.suggestion;
            suggestion = suggestion.substr(0, fitting(font, suggestion, note_right - x));
            platform::draw_text(target, x, NoteTop, suggestion, font, TitleBlue, paper);
        }
    }
    platform::draw_line(target, { SearchBox.left, SeparatorY }, { SearchBox.right, SeparatorY }, FrameBrown);
    int const count = static_cast<int>(m_results.hits.size());
    for (int row = 0; row < FindVisibleHits && m_top + row < count; ++row) {
        int const k = m_top + row;
        const platform::SearchHit& hit = m_results.hits[static_cast<std::size_t>(k)];
        int const top = hit_top(row);
        draw_clipped(target, TextLeftX, top, m_titles[static_cast<std::size_t>(k)], font,
            k == m_selected ? SelectedRed : TitleBlue, paper);
        draw_marked(target, TextLeftX + 8, top + SnippetOffset, hit.snippet, hit.marks, font, platform::black_pixel,
            paper);
    }
}

platform::Rect FindLayer::quiet_band() const
{
    return QueryBand;
}

std::optional<PageRequest> next_marked_file(
    platform::TextSearch& search, std::string_view query, int chapter, int topic, FindDirection direction)
{
    platform::SearchResults results;
    if (query.empty() || !search.find(query, MaxMarkedPages, results))
        return std::nullopt;
    using Place = std::pair<int, int>;
    Place const here { chapter, topic };
    const platform::SearchHit* best = nullptr;
    for (const platform::SearchHit& hit : results.hits) {
        if (!content::is_chapter(hit.chapter))
            continue;
        Place const place { hit.chapter, hit.topic };
        bool const beyond = direction == FindDirection::Next ? place > here : place < here;
        if (!beyond)
            continue;
        Place const best_place = best ? Place { best->chapter, best->topic } : Place {};
        if (!best || (direction == FindDirection::Next ? place < best_place : place > best_place))
            best = &hit;
    }
    if (!best)
        return std::nullopt;
    PageRequest request;
    request.chapter = best->chapter;
    request.topic = best->topic;
    request.line = best->line;
    request.list = PageRequest::List::ShowTopic;
    request.marks = std::string(query);
    return request;
}
