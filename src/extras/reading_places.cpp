// The reader's places in the form: every jump to a page is noted in the
// history and the state written at once; Alt+Left / Alt+Right and the mouse's
// side buttons go back and forward; Ctrl+D marks the page shown, Ctrl+B lists
// the marks; Ctrl+C copies the page's text. Kept places are found again in
// their page files as they are now, or forgotten with a note.

#include "app/form1.h"

#include "navigation/scene_ids.h"
#include "platform/encoding/cp1251.h"
#include "platform/encoding/text_file.h"
#include "platform/gfx/raster.h"
#include "platform/log.h"
#include "platform/services/clipboard.h"
#include "reader/page_layout.h"

#include <algorithm>
#include <cstdlib>

using platform::KeyCode;
using platform::KeyMods;

namespace {

// How many frames a note stays over the page area (about four seconds).
constexpr int NoticeFrames = 400;
constexpr platform::Rect NoticeBox { FindArea.left + 20, FindArea.bottom - 44, FindArea.right - 20, FindArea.bottom - 18 };
constexpr platform::Pixel NoticePaper = platform::rgb(255, 250, 215);
constexpr platform::Pixel NoticeFrame = platform::rgb(122, 82, 40);
// The mark of a bookmarked page: a ribbon in the page's top right corner.
constexpr platform::Pixel RibbonRed = platform::rgb(200, 30, 30);
constexpr int RibbonWidth = 10;
constexpr int RibbonHeight = 18;
constexpr int RibbonRightMargin = 8;

constexpr KeyCode letter(char c)
{
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
}

std::string shown_line(std::string_view line)
{
    std::string shown;
    scan_page_line(line, nullptr, shown, [](const LinkMarkup&) {});
    return shown;
}

std::string_view file_name_of(std::string_view path)
{
    std::size_t const slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}

// The additions' keys of this concern; false for any other key.
bool TForm1::reading_key(KeyCode Key, KeyMods Shift)
{
    if (Shift == KeyMods::Alt && (Key == KeyCode::Left || Key == KeyCode::Right)) {
        history_go(Key == KeyCode::Left ? HistoryDirection::Back : HistoryDirection::Forward);
        return true;
    }
    if (Shift != KeyMods::Ctrl)
        return false;
    if (Key == letter('D')) {
        toggle_bookmark();
        return true;
    }
    if (Key == letter('B')) {
        BookmarksOpen();
        return true;
    }
    if (Key == letter('C')) {
        copy_page_text();
        return true;
    }
    return false;
}

void TForm1::reading_button(platform::Button button)
{
    if (m_layers.open())
        return;
    history_go(button == platform::Button::Back ? HistoryDirection::Back : HistoryDirection::Forward);
    serve_page_request();
    NeedsRedraw = true;
    if (LoopActive)
        Timer1Timer();
}

void TForm1::reading_memory_start()
{
    std::string const folder = platform::reading_state_folder();
    if (folder.empty())
        return;
    m_state_path = folder + "places-" + platform::data_folder_key(TextDir) + ".txt";
    platform::LoadedState loaded = platform::load_reading_state(m_state_path);
    if (loaded.outcome == platform::StateLoad::SetAside) {
        platform::log_warning("the reader's places in " + m_state_path + " could not be read; the file is set aside as "
            + m_state_path + ".bad");
        show_notice("История и закладки не прочитались: файл отложен, начинаем заново");
    }
    Memory.restore(std::move(loaded.state));
}

void TForm1::save_reading_places()
{
    if (m_state_path.empty())
        return;
    if (platform::save_reading_state(m_state_path, Memory.state())) {
        m_state_write_failed = false;
        return;
    }
    // Told once, until a write succeeds again; the old file stays as it was.
    if (!m_state_write_failed)
        platform::log_warning("the reader's places cannot be written to " + m_state_path);
    m_state_write_failed = true;
}

std::optional<ReadingPlace> TForm1::shown_place() const
{
    if (!is_chapter_scene(CurScene) || m_shown_file.empty())
        return std::nullopt;
    ReadingPlace place;
    place.chapter = CurScene;
    place.topic = CurTopic;
    place.file = m_shown_file;
    place.page = CurPage;
    place.scroll = TopicScroll;
    int const first = CurPage * LinesPerPage;
    int const last = std::min(first + LinesPerPage - 1, LastLine);
    place.line = first;
    // The page's first line that shows any text names it.
    for (int i = first; i <= last; ++i) {
        std::string const shown = shown_line(PageLines[static_cast<std::size_t>(i)]);
        if (shown.find_first_not_of(' ') != std::string::npos) {
            place.line = i;
            place.text = platform::place_text(shown);
            break;
        }
    }
    return place;
}

void TForm1::note_jump(std::string_view path)
{
    if (!path.empty())
        m_shown_file = file_name_of(path);
    auto const place = shown_place();
    if (!place)
        return;
    if (m_history_target) {
        Memory.arrive(*m_history_target, *place);
        m_history_target.reset();
    } else if (!Memory.record(*place)) {
        return;
    }
    save_reading_places();
}

void TForm1::follow_reading_place()
{
    const ReadingPlace* stop = Memory.shown();
    if (!stop || m_history_target || stop->file != m_shown_file)
        return;
    if (stop->page == CurPage && stop->scroll == TopicScroll)
        return;
    auto const place = shown_place();
    if (place && Memory.follow(place->page, place->line, place->text, place->scroll))
        save_reading_places();
}

bool TForm1::history_go(HistoryDirection direction)
{
    if (CurScene == SceneExit)
        return false;
    const ReadingPlace* shown = Memory.shown();
    bool const on_page = is_chapter_scene(CurScene) && shown && shown->file == m_shown_file;
    auto const stop = direction == HistoryDirection::Back ? Memory.back_stop(on_page) : Memory.forward_stop();
    if (!stop)
        return false;
    IndexMode = false;
    request_page(place_request(Memory.stop(*stop)));
    m_history_target = *stop;
    return true;
}

bool TForm1::find_known_place(PageRequest& request)
{
    std::optional<std::vector<std::string>> lines;
    if (auto path = DataFile(TextDir, request.file))
        lines = platform::TextFile::read_head(*path, PageLines.size(), MaxPageLineBytes);
    if (lines) {
        int const count = static_cast<int>(lines->size());
        auto holds = [&](int i) {
            return i >= 0 && i < count
                && platform::place_text(shown_line((*lines)[static_cast<std::size_t>(i)])) == request.known_text;
        };
        // Where it was, else the nearest line that shows the same.
        for (int distance = 0; distance < count; ++distance) {
            for (int i : { request.line - distance, request.line + distance }) {
                if (holds(i)) {
                    request.line = i;
                    return true;
                }
            }
        }
    }
    forget_place(request);
    return false;
}

void TForm1::forget_place(const PageRequest& request)
{
    auto const gone = [&](const ReadingPlace& place) {
        return place.file == request.file && place.text == request.known_text;
    };
    const auto& state = Memory.state();
    for (int i = static_cast<int>(state.bookmarks.size()) - 1; i >= 0; --i) {
        if (gone(state.bookmarks[static_cast<std::size_t>(i)]))
            Memory.remove_bookmark(i);
    }
    for (int i = static_cast<int>(state.history.size()) - 1; i >= 0; --i) {
        if (gone(state.history[static_cast<std::size_t>(i)]))
            Memory.drop_stop(i);
    }
    if (Memory.resume() && gone(*Memory.resume()))
        Memory.drop_resume();
    m_history_target.reset();
    save_reading_places();
    show_notice("Эта страница изменилась или пропала: закладка убрана");
}

bool TForm1::toggle_bookmark()
{
    if (!is_chapter_scene(CurScene) || ViewMode != View::Page)
        return false;
    auto const place = shown_place();
    if (!place)
        return false;
    bool const marked = Memory.toggle_bookmark(*place);
    save_reading_places();
    show_notice(marked ? "Страница отмечена закладкой (Ctrl+B — закладки)" : "Закладка убрана");
    ResetPage();
    return true;
}

void TForm1::BookmarksOpen()
{
    if (!FindAvailable())
        return;
    IndexMode = false;
    m_layers.close_all();
    Bookmarks.open({ MouseX, MouseY });
    layer_opened();
}

std::string TForm1::shown_page_text() const
{
    std::string text;
    if (!is_chapter_scene(CurScene))
        return text;
    int const first = CurPage * LinesPerPage;
    int const last = std::min(first + LinesPerPage - 1, LastLine);
    for (int i = first; i <= last; ++i) {
        text += shown_line(PageLines[static_cast<std::size_t>(i)]);
        text += '\n';
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool TForm1::copy_page_text()
{
    if (!is_chapter_scene(CurScene) || ViewMode != View::Page)
        return false;
    if (!m_services.clipboard.set_text(platform::cp1251_to_utf8(shown_page_text()))) {
        show_notice("Буфер обмена не принял текст");
        return false;
    }
    show_notice("Текст страницы скопирован");
    return true;
}

void TForm1::show_notice(std::string_view utf8)
{
    m_notice = platform::utf8_to_cp1251(utf8);
    m_notice_ticks = NoticeFrames;
    NeedsRedraw = true;
}

void TForm1::draw_notice(bool whole)
{
    if (!whole || m_notice.empty())
        return;
    const platform::GlyphFont& font = *Image1.canvas().font;
    platform::draw_rectangle(Image1, NoticeBox, NoticeFrame, 1, NoticePaper);
    std::string_view text = m_notice;
    while (!text.empty() && font.text_width(text) > NoticeBox.width() - 16)
        text.remove_suffix(1);
    platform::draw_text(Image1, NoticeBox.left + 8, NoticeBox.top + 6, text, font, platform::black_pixel, NoticePaper);
}

void TForm1::mark_bookmarked_page()
{
    if (m_shown_file.empty() || !Memory.marked(m_shown_file, CurPage))
        return;
    int const right = PageBitmap.width() - RibbonRightMargin;
    platform::fill_rect(PageBitmap, { right - RibbonWidth, 0, right, RibbonHeight }, RibbonRed);
    // The ribbon's notched end.
    for (int y = 0; y < RibbonWidth / 2; ++y)
        platform::fill_rect(PageBitmap,
            { right - RibbonWidth / 2 - (RibbonWidth / 2 - y), RibbonHeight - 1 - y,
                right - RibbonWidth / 2 + (RibbonWidth / 2 - y), RibbonHeight - y },
            platform::to_pixel(PageColor));
}
