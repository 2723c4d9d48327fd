#pragma once

// Fakes of the platform services, so that the whole program runs headless.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/gfx/font.h"
#include "platform/services/clipboard.h"
#include "platform/services/media_player.h"
#include "platform/services/pointer.h"
#include "platform/services/printer.h"
#include "platform/services/screen.h"
#include "platform/services/text_search.h"
#include "platform/services/wave_player.h"
#include "platform/services/window.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A font whose every glyph is a `advance`-wide cell with a one-pixel vertical
// stroke in its second column, from row 1 to row height − 2.
platform::GlyphFont make_fake_font(int advance = 6, int height = 12);

class FakePointer final : public platform::Pointer {
public:
    platform::Point position() const override { return at; }
    void set_position(platform::Point p) override
    {
        at = p;
        moves.push_back(p);
    }
    void hide() override { ++hides; }

    platform::Point at {};
    std::vector<platform::Point> moves;
    int hides { 0 };
};

class FakeWavePlayer final : public platform::WavePlayer {
public:
    bool open(const std::string& path) override
    {
        if (out_of_memory)
            throw std::bad_alloc();
        opened = path;
        return true;
    }
    void close() override { opened.clear(); }
    void play() override { ++plays; }

    std::string opened;
    int plays { 0 };
    bool out_of_memory { false }; // open() finds no memory for the sound
};

class FakeWindow final : public platform::Window {
public:
    void close() override { ++closes; }
    void show_error(std::string_view message) override { errors.emplace_back(message); }

    int closes { 0 };
    std::vector<std::string> errors;
};

class FakeScreen final : public platform::Screen {
public:
    void present(const platform::Bitmap&, const platform::DirtyRects&) override { ++presents; }

    int presents { 0 };
};

// A scripted player: mode and position are set by the test; commands are recorded.
class FakeMediaPlayer final : public platform::MediaPlayer {
public:
    bool open(const std::string& path) override;
    void close() override;
    bool is_open() const override { return mode_now != platform::PlayerMode::NotReady; }
    void set_display_rect(platform::Rect rect) override { display = rect; }
    bool play() override;
    bool stop() override;
    bool pause() override;
    bool step() override;
    bool back() override;
    int position() const override { return pos; }
    bool set_position(int frame) override;
    int length() const override { return len; }
    platform::PlayerMode mode() const override { return mode_now; }
    void set_notify(bool on) override { notify_armed = on; }
    void set_notify_handler(std::function<void()> handler) override { notify = std::move(handler); }
    bool has_shown_picture() const override { return shows_pictures; }
    void poll(platform::Bitmap&, platform::DirtyRects&, platform::Painting painting) override
    {
        polls_hidden += painting == platform::Painting::Hidden ? 1 : 0;
    }
    bool play_and_wait(
        platform::Bitmap&, platform::DirtyRects&, const std::function<void()>& present) override;

    std::vector<std::string> commands;
    std::vector<std::string> opened;
    bool fail_open { false };
    bool fail_commands { false };
    int len { 1000 };
    int pos { 0 };
    platform::PlayerMode mode_now { platform::PlayerMode::NotReady };
    platform::Rect display {};
    bool notify_armed { false };
    bool shows_pictures { true };
    int polls_hidden { 0 };
    std::function<void()> notify;
};

// Records everything drawn on the page; the job fails where the test says.
class FakePrinter final : public platform::Printer {
public:
    bool printing() const override { return busy; }
    bool begin_doc() override;
    bool end_doc() override;
    void abort() override;
    int page_width() const override { return 2480; }
    int page_height() const override { return 3508; }
    void set_font(std::string_view name, int charset, int size) override;
    int font_height() const override { return font_size < 0 ? -font_size * 300 / 72 : font_size * 300 / 72; }
    int text_width(std::string_view text) const override { return static_cast<int>(text.size()) * 20; }
    void text_out(int x, int y, std::string_view text) override
    {
        texts.push_back({ x, y, std::string(text) });
    }
    void move_to(int x, int y) override { pen = { x, y }; }
    void line_to(int x, int y) override { lines.push_back({ pen, { x, y } }); }

    struct Text {
        int x, y;
        std::string text;
    };
    bool busy { false };
    bool no_printer { false };
    bool refuse_job { false };
    int jobs_started { 0 };
    int jobs_done { 0 };
    int aborts { 0 };
    int font_size { 0 };
    std::string font_name;
    std::vector<Text> texts;
    std::vector<std::pair<platform::Point, platform::Point>> lines;
    platform::Point pen {};
};

// A clipboard of the test's own.
class FakeClipboard final : public platform::Clipboard {
public:
    std::string text() const override { return held; }
    bool set_text(std::string_view utf8) override
    {
        held = utf8;
        return true;
    }

    std::string held;
};

// Records what the search was started with; answers with the results the
// test sets, once the test has made it ready.
class FakeTextSearch final : public platform::TextSearch {
public:
    void start(platform::SearchSource source) override
    {
        ++starts;
        started_with = std::move(source);
        if (search_state == platform::SearchState::Idle)
            search_state = platform::SearchState::Preparing;
    }
    platform::SearchState state() const override { return search_state; }
    bool find(std::string_view query, std::size_t max_hits, platform::SearchResults& results) override
    {
        queries.emplace_back(query);
        if (search_state != platform::SearchState::Ready) {
            results.clear();
            return false;
        }
        results = answer;
        if (results.hits.size() > max_hits)
            results.hits.resize(max_hits);
        return true;
    }

    void mark(
        std::string_view query, std::string_view text, std::vector<platform::SnippetMark>& marks) override
    {
        // Marks every whole occurrence of the query in the text.
        marks.clear();
        if (search_state != platform::SearchState::Ready || query.empty())
            return;
        for (std::size_t at = text.find(query); at != std::string_view::npos; at = text.find(query, at + 1))
            marks.push_back({ at, at + query.size() });
    }

    bool suggestion_arrived() override { return std::exchange(arrived, false); }
    // A page the test says changed: the search is made again, as the program's does.
    bool hit_page_changed(const platform::SearchHit& hit) override
    {
        bool const changed = std::find(changed_pages.begin(), changed_pages.end(),
                                 std::pair<int, int>(hit.chapter, hit.topic))
            != changed_pages.end();
        if (changed)
            search_state = platform::SearchState::Preparing;
        return changed;
    }

    platform::SearchState search_state { platform::SearchState::Idle };
    int starts { 0 };
    platform::SearchSource started_with;
    platform::SearchResults answer;
    std::vector<std::string> queries;
    bool arrived { false }; // a suggestion came from the worker
    std::vector<std::pair<int, int>> changed_pages; // chapter, topic
};

}
