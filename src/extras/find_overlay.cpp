// The full-text search overlay: opening and closing it, the reader's keys and
// mouse, running the query as the reader types, drawing the results, and
// opening a result's page with the found words marked on it.

#include "extras/find_overlay.h"

#include "app/form1.h"
#include "content/chapter_catalogue.h"
#include "content/page_files.h"
#include "navigation/chapter_catalogue.h"
#include "platform/encoding/cp1251.h"
#include "platform/gfx/raster.h"
#include "platform/services/text_search.h"
#include "reader/page_layout.h"
#include "reader/topic_list.h"

#include <algorithm>
#include <string_view>

using platform::KeyCode;

namespace {

constexpr platform::Pixel FrameBrown = platform::rgb(122, 82, 40);
constexpr platform::Pixel LineBrush = platform::rgb(236, 207, 138); // the search line's paper, as the index's
constexpr platform::Pixel TitleBlue = platform::rgb(0, 0, 255);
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
constexpr int SuggestionTop = FindArea.top + 66;
constexpr int SeparatorY = FindArea.top + 84;
constexpr int FirstHitTop = FindArea.top + 90;
constexpr int HitPitch = 35;
constexpr int SnippetOffset = 16;
// The caret's rows, for the frames that repaint only it.
constexpr platform::Rect CaretBand { SearchBox.left + 1, SearchBox.top + 2, SearchBox.right - 1, SearchBox.bottom - 2 };

const std::string& cp(std::string_view utf8, std::string& cache)
{
    if (cache.empty())
        cache = platform::utf8_to_cp1251(utf8);
    return cache;
}

const std::string& hint_text()
{
    static std::string text;
    return cp("Поиск по тексту: Enter — открыть, Esc — закрыть", text);
}

// How many bytes of `text` fit in `width` pixels.
std::size_t fitting(const platform::GlyphFont& font, std::string_view text, int width)
{
    std::size_t n = text.size();
    while (n > 0 && font.text_width(text.substr(0, n)) > width)
        --n;
    return n;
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

// "Chapter — sub-topic, стр. N", from the chapter catalogue.
std::string hit_title(const platform::SearchHit& hit)
{
    static std::string page_word;
    std::string title;
    if (content::is_chapter(hit.chapter)) {
        const ChapterEntry& chapter = chapter_entry(hit.chapter);
        std::string_view name = chapter.status_title;
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        title = name;
        if (hit.topic >= 0 && hit.topic < static_cast<int>(chapter.captions.size())) {
            title += " \x97 "; // an em dash in CP1251
            title += chapter.captions[static_cast<std::size_t>(hit.topic)];
        }
    }
    title += cp(", стр. ", page_word);
    title += std::to_string(hit.line / content::LinesPerPage + 1);
    return title;
}

}

bool TForm1::FindAvailable() const
{
    if (CurScene == SceneMainMenu)
        return true;
    return is_chapter_scene(CurScene) && ViewMode != View::Picture && ViewMode != View::Video;
}

void TForm1::FindOpen()
{
    if (!FindAvailable())
        return;
    IndexMode = false;
    if (!Find.open) {
        // The last search comes back chosen whole: typing replaces it, the keys browse it.
        Find.open = true;
        Find.replace_on_type = !Find.text.empty();
        Find.selected = 0;
        Find.top = 0;
        FindRun();
    }
    NeedsRedraw = true;
}

void TForm1::FindClose()
{
    Find.open = false;
    NeedsRedraw = true;
}

void TForm1::FindRun()
{
    Find.waiting = !m_services.text_search.find(Find.text, FindMaxHits, Find.results);
    Find.selected = 0;
    Find.top = 0;
    Find.titles.resize(Find.results.hits.size());
    for (std::size_t i = 0; i < Find.results.hits.size(); ++i)
        Find.titles[i] = hit_title(Find.results.hits[i]);
    static std::string preparing, found, nothing, empty_query;
    if (Find.waiting) {
        Find.status = m_services.text_search.state() == platform::SearchState::Unavailable
            ? cp("Поиск по тексту недоступен", empty_query)
            : cp("Подготовка поиска…", preparing);
    } else if (Find.text.find_first_not_of(' ') == std::string::npos) {
        Find.status.clear();
    } else if (Find.results.total_pages == 0) {
        Find.status = cp("Ничего не найдено", nothing);
    } else {
        Find.status = cp("Найдено страниц: ", found) + std::to_string(Find.results.total_pages);
    }
    NeedsRedraw = true;
}

// Every frame while the overlay is shown: results asked for before the index
// was ready are made once it is.
void TForm1::FindPoll()
{
    if (Find.open && Find.waiting && m_services.text_search.state() != platform::SearchState::Preparing)
        FindRun();
}

void TForm1::find_select(int hit)
{
    int const count = static_cast<int>(Find.results.hits.size());
    if (count == 0)
        return;
    hit = std::clamp(hit, 0, count - 1);
    if (hit != Find.selected)
        NeedsRedraw = true;
    Find.selected = hit;
    if (Find.selected < Find.top)
        Find.top = Find.selected;
    if (Find.selected > Find.top + FindVisibleHits - 1)
        Find.top = Find.selected - (FindVisibleHits - 1);
}

bool TForm1::FindKeyDown(KeyCode Key)
{
    if (!Find.open)
        return false;
    switch (Key) {
    case KeyCode::Back:
        if (Find.replace_on_type)
            Find.text.clear();
        else if (!Find.text.empty())
            Find.text.pop_back();
        Find.replace_on_type = false;
        FindRun();
        break;
    case KeyCode::Return:
        FindOpenSelected();
        break;
    case KeyCode::Escape:
        FindClose();
        break;
    case KeyCode::Up:
        find_select(Find.selected - 1);
        break;
    case KeyCode::Down:
        find_select(Find.selected + 1);
        break;
    case KeyCode::PageUp:
        find_select(Find.selected - FindVisibleHits);
        break;
    case KeyCode::PageDown:
        find_select(Find.selected + FindVisibleHits);
        break;
    case KeyCode::Home:
        find_select(0);
        break;
    case KeyCode::End:
        find_select(static_cast<int>(Find.results.hits.size()) - 1);
        break;
    default:
        break;
    }
    return true;
}

bool TForm1::FindKeyPress(std::uint8_t Key)
{
    if (!Find.open)
        return false;
    if (Key >= 32 && Key != 127) {
        if (Find.replace_on_type)
            Find.text.clear();
        Find.replace_on_type = false;
        Find.text += static_cast<char>(Key);
        FindRun();
    }
    return true;
}

void TForm1::FindOpenSelected()
{
    if (Find.results.hits.empty()) {
        // Nothing found: Enter searches the suggested spelling.
        if (!Find.results.suggestion.empty()) {
            Find.text = Find.results.suggestion;
            Find.replace_on_type = false;
            FindRun();
        }
        return;
    }
    const platform::SearchHit& hit = Find.results.hits[static_cast<std::size_t>(Find.selected)];
    if (!content::is_chapter(hit.chapter))
        return;
    LinkAction = LinkKind::Page;
    LinkTarget = content::page_file_name(hit.chapter, hit.topic);
    LinkLine = hit.line;
    NextScene = hit.chapter;
    CurTopic = hit.topic;
    Find.pending_marks = Find.text;
    AnClick();
    // The sub-topic's row is brought into the list's view.
    TopicScroll = std::clamp(topic_scroll_showing(hit.topic), 0, std::max(topic_scroll_limit(TopicCount), 0));
}

bool TForm1::FindHolds(int x, int y) const
{
    return Find.open && FindArea.holds_strictly(x, y);
}

// The mouse over the overlay: a result under the cursor is selected, a click
// opens it; a click on the suggested spelling searches it.
void TForm1::FindRecalc(FrameInput Kind)
{
    if (!FindHolds(MouseX, MouseY))
        return;
    HitFound = true;
    int const font_height = Image1.canvas().font->height();
    if (Find.results.hits.empty()) {
        if (Kind == FrameInput::Click && !Find.results.suggestion.empty() && MouseY > SuggestionTop - 2
            && MouseY < SuggestionTop + font_height + 2)
            FindOpenSelected();
        return;
    }
    int const count = static_cast<int>(Find.results.hits.size());
    for (int row = 0; row < FindVisibleHits && Find.top + row < count; ++row) {
        int const top = hit_top(row);
        if (MouseY < top - 2 || MouseY >= top + HitPitch - 2)
            continue;
        find_select(Find.top + row);
        if (Kind == FrameInput::Click)
            FindOpenSelected();
        return;
    }
}

void TForm1::FindBuild()
{
    const platform::GlyphFont& font = *Image1.canvas().font;
    platform::Pixel const paper = platform::to_pixel(PageColor);
    platform::draw_rectangle(Image1, FindArea, FrameBrown, 1, paper);
    platform::draw_rectangle(Image1, SearchBox, FrameBrown, 1, LineBrush);
    if (Find.replace_on_type)
        draw_clipped(Image1, TextLeftX, SearchTextTop, Find.text, font, ChosenText, TitleBlue);
    else
        draw_clipped(Image1, TextLeftX, SearchTextTop, Find.text, font, TitleBlue, LineBrush);
    FindCaret();
    draw_clipped(Image1, TextLeftX, HintTop, hint_text(), font, HintBrown, paper);
    draw_clipped(Image1, TextLeftX, StatusTop, Find.status, font, platform::black_pixel, paper);
    if (Find.results.hits.empty() && !Find.results.suggestion.empty()) {
        static std::string perhaps;
        int const x = TextLeftX;
        const std::string& lead = cp("Возможно, вы искали: ", perhaps);
        draw_clipped(Image1, x, SuggestionTop, lead, font, platform::black_pixel, paper);
        draw_clipped(Image1, x + font.text_width(lead), SuggestionTop, Find.results.suggestion, font, TitleBlue,
            paper);
    }
    platform::draw_line(Image1, { SearchBox.left, SeparatorY }, { SearchBox.right, SeparatorY }, FrameBrown);
    int const count = static_cast<int>(Find.results.hits.size());
    for (int row = 0; row < FindVisibleHits && Find.top + row < count; ++row) {
        int const k = Find.top + row;
        const platform::SearchHit& hit = Find.results.hits[static_cast<std::size_t>(k)];
        int const top = hit_top(row);
        draw_clipped(Image1, TextLeftX, top, Find.titles[static_cast<std::size_t>(k)], font,
            k == Find.selected ? SelectedRed : TitleBlue, paper);
        draw_marked(Image1, TextLeftX + 8, top + SnippetOffset, hit.snippet, hit.marks, font, platform::black_pixel,
            paper);
    }
}

platform::Rect TForm1::FindCaretBand() const
{
    return CaretBand;
}

void TForm1::FindCaret()
{
    const platform::GlyphFont& font = *Image1.canvas().font;
    std::size_t const shown = fitting(font, Find.text, TextRightX - TextLeftX);
    int const x = TextLeftX + font.text_width(std::string_view(Find.text).substr(0, shown));
    bool const lit = SceneTicks % 30 >= 16;
    platform::draw_line(Image1, { x, SearchTextTop - 1 }, { x, SearchTextTop + font.height() },
        lit ? TitleBlue : (Find.replace_on_type && x > TextLeftX ? TitleBlue : LineBrush));
}

// Marks the found words on the page just laid out, until the page or the
// sub-topic changes.
void TForm1::FindMarkPage()
{
    if (Find.marks.empty())
        return;
    const platform::GlyphFont& font = *PageBitmap.canvas().font;
    int const first = LinesPerPage * CurPage;
    int const last = std::min(first + LinesPerPage - 1, LastLine);
    std::string shown;
    std::vector<platform::SnippetMark> marks;
    for (int i = first; i <= last; ++i) {
        const std::string& line = PageLines[static_cast<std::size_t>(i)];
        scan_page_line(line, nullptr, shown, [](const LinkMarkup&) {});
        m_services.text_search.mark(Find.marks, shown, marks);
        if (marks.empty())
            continue;
        int const y = PageTextTop + PageLineHeight * (i - first);
        for (const platform::SnippetMark& mark : marks) {
            if (mark.begin >= mark.end || mark.end > shown.size())
                continue;
            std::string_view const word = std::string_view(shown).substr(mark.begin, mark.end - mark.begin);
            int const left = PageTextLeft + font.text_width(std::string_view(shown).substr(0, mark.begin));
            // A word inside a link's caption keeps the link's colour.
            platform::Pixel color = platform::black_pixel;
            for (int l = 0; l < LinkCount; ++l) {
                const HyperLink& link = Links[static_cast<std::size_t>(l)];
                if (link.Top <= y && y < link.Bottom && link.Left <= left && left < link.Right)
                    color = platform::rgb(0, 0, 255);
            }
            platform::draw_text(PageBitmap, left, y, word, font, color, MarkerBrush);
        }
    }
}
