// The services made on first use: the clip player and the printer behind
// their deferred stand-ins, the start-up's bitmap prefetch, and the search
// for the program's modules.

#include "app/module_digests.h"
#include "platform/gfx/bitmap_prefetch.h"
#include "platform/gfx/bmp.h"
#include "platform/os/loadable_module.h"
#include "platform/os/module_stamp.h"
#include "platform/os/modules.h"
#include "platform/services/deferred_media_player.h"
#include "platform/services/deferred_printer.h"
#include "platform/services/deferred_text_search.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder()
        : m_path(fs::temp_directory_path() / ("velmora-deferred-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }
    std::string path() const { return m_path.string(); }

private:
    fs::path m_path;
};

// ---- The clip player --------------------------------------------------------

struct PlayerFactory {
    int calls { 0 };
    bool fail { false };
    test::FakeMediaPlayer* made { nullptr };

    platform::DeferredMediaPlayer::Factory factory()
    {
        return [this](std::string& error) -> std::unique_ptr<platform::MediaPlayer> {
            ++calls;
            if (fail) {
                error = "no module";
                return nullptr;
            }
            auto player = std::make_unique<test::FakeMediaPlayer>();
            made = player.get();
            return player;
        };
    }
};

TEST(DeferredMediaPlayer, AnswersAsAnEmptyPlayerUntilTheFirstOpen)
{
    PlayerFactory maker;
    platform::DeferredMediaPlayer player(maker.factory());
    platform::Bitmap front(8, 8);
    platform::DirtyRects damage;

    player.close();
    player.set_display_rect({ 0, 0, 10, 10 });
    player.poll(front, damage, platform::Painting::Shown);
    EXPECT_FALSE(player.play());
    EXPECT_FALSE(player.stop());
    EXPECT_FALSE(player.pause());
    EXPECT_FALSE(player.step());
    EXPECT_FALSE(player.back());
    EXPECT_FALSE(player.set_position(3));
    EXPECT_FALSE(player.play_and_wait(front, damage, [] {}));
    EXPECT_FALSE(player.is_open());
    EXPECT_FALSE(player.has_shown_picture());
    EXPECT_EQ(player.mode(), platform::PlayerMode::NotReady);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 0);
    EXPECT_EQ(maker.calls, 0);
    EXPECT_FALSE(player.made());
}

TEST(DeferredMediaPlayer, TheFirstOpenMakesThePlayerOnceAndHandsOverTheNotification)
{
    PlayerFactory maker;
    platform::DeferredMediaPlayer player(maker.factory());
    int notifications = 0;
    player.set_notify_handler([&] { ++notifications; });
    player.set_notify(true);

    ASSERT_TRUE(player.open("a.avi"));
    ASSERT_NE(maker.made, nullptr);
    EXPECT_TRUE(maker.made->notify_armed);
    ASSERT_TRUE(maker.made->notify);
    maker.made->notify();
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(player.is_open());
    EXPECT_EQ(player.length(), maker.made->len);

    ASSERT_TRUE(player.open("b.avi"));
    EXPECT_EQ(maker.calls, 1);
    EXPECT_EQ(maker.made->opened, (std::vector<std::string> { "a.avi", "b.avi" }));
    player.set_notify(false);
    EXPECT_FALSE(maker.made->notify_armed);
}

TEST(DeferredMediaPlayer, APlayerThatCannotBeMadeFailsEachOpenAndWarnsOnce)
{
    PlayerFactory maker;
    maker.fail = true;
    platform::DeferredMediaPlayer player(maker.factory());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.open("a.avi"));
    EXPECT_FALSE(player.open("a.avi"));
    std::string const log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(maker.calls, 2);
    EXPECT_FALSE(player.is_open());
    EXPECT_NE(log.find("no module"), std::string::npos) << log;
    EXPECT_EQ(log.find("no module"), log.rfind("no module")) << log;

    maker.fail = false;
    EXPECT_TRUE(player.open("a.avi"));
    EXPECT_TRUE(player.made());
}

// Made ahead on a thread of its own once the program is up: frames go on
// meanwhile, and only the first open() waits for the making to end.
TEST(DeferredMediaPlayer, MadeAheadInTheBackgroundOnlyTheFirstOpenWaitsForIt)
{
    std::promise<void> release;
    std::shared_future<void> const released = release.get_future().share();
    bool made_after_release = false;
    std::thread::id made_on;
    PlayerFactory maker;
    platform::DeferredMediaPlayer player([&](std::string& error) {
        made_on = std::this_thread::get_id();
        // Bounded, so that a player that waited for the making fails instead of hanging.
        made_after_release = released.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        return maker.factory()(error);
    });
    int notifications = 0;
    player.prepare();
    player.set_notify_handler([&] { ++notifications; });
    player.set_notify(true);
    platform::Bitmap front(8, 8);
    platform::DirtyRects damage;
    player.poll(front, damage, platform::Painting::Hidden);
    EXPECT_EQ(player.mode(), platform::PlayerMode::NotReady);
    EXPECT_FALSE(player.is_open());
    EXPECT_FALSE(player.play());
    player.prepare();
    release.set_value();

    ASSERT_TRUE(player.open("a.avi"));
    EXPECT_TRUE(made_after_release) << "something before the first open waited for the making";
    EXPECT_NE(made_on, std::this_thread::get_id());
    EXPECT_EQ(maker.calls, 1);
    ASSERT_NE(maker.made, nullptr);
    EXPECT_EQ(maker.made->opened, (std::vector<std::string> { "a.avi" }));
    EXPECT_TRUE(maker.made->notify_armed);
    ASSERT_TRUE(maker.made->notify);
    maker.made->notify();
    EXPECT_EQ(notifications, 1);
    player.prepare();
    EXPECT_EQ(maker.calls, 1);
}

TEST(DeferredMediaPlayer, APlayerThatCouldNotBeMadeAheadIsTriedAgainAtTheNextOpen)
{
    PlayerFactory maker;
    maker.fail = true;
    platform::DeferredMediaPlayer player(maker.factory());
    player.prepare();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.open("a.avi"));
    std::string const log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no module"), std::string::npos) << log;
    maker.fail = false;
    EXPECT_TRUE(player.open("a.avi"));
    EXPECT_EQ(maker.calls, 2);
}

// ---- The printer ------------------------------------------------------------

TEST(DeferredPrinter, IsMadeByTheFirstDocumentWithTheFontSetBefore)
{
    int calls = 0;
    bool fail = true;
    test::FakePrinter* made = nullptr;
    platform::DeferredPrinter printer([&](std::string& error) -> std::unique_ptr<platform::Printer> {
        ++calls;
        if (fail) {
            error = "no cups";
            return nullptr;
        }
        auto fake = std::make_unique<test::FakePrinter>();
        made = fake.get();
        return fake;
    });
    printer.set_font("Times New Roman", 204, -12);
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(printer.font_height(), 0);
    EXPECT_EQ(printer.page_width(), 0);
    printer.text_out(1, 2, "x");
    printer.line_to(3, 4);
    EXPECT_EQ(calls, 0);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(printer.begin_doc());
    EXPECT_FALSE(printer.begin_doc());
    std::string const log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no cups"), log.rfind("no cups")) << log;
    EXPECT_NE(log.find("no cups"), std::string::npos) << log;
    EXPECT_FALSE(printer.printing());

    fail = false;
    ASSERT_TRUE(printer.begin_doc());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->font_name, "Times New Roman");
    EXPECT_EQ(made->font_size, -12);
    EXPECT_TRUE(printer.printing());
    printer.text_out(5, 6, "слово");
    ASSERT_EQ(made->texts.size(), 1u);
    EXPECT_TRUE(printer.end_doc());
    EXPECT_EQ(made->jobs_done, 1);
    EXPECT_EQ(calls, 3);
}

// ---- The full-text search ----------------------------------------------------

// An index that finds one page for every query.
class OnePageIndex final : public platform::SearchIndex {
public:
    void find(std::string_view, std::size_t, platform::SearchResults& results) override
    {
        results.clear();
        results.hits.push_back({ 3, 1, 7, "snippet", {} });
        results.total_pages = 1;
    }
    void mark(std::string_view, std::string_view, std::vector<platform::SnippetMark>& marks) override
    {
        marks.assign(1, { 0, 4 });
    }
    platform::IndexOrigin origin() const override { return platform::IndexOrigin::Built; }
};

// A factory that makes its index only when the test lets it.
struct IndexFactory {
    std::promise<bool> go; // true: make the index, false: fail
    std::shared_future<bool> let { go.get_future().share() };
    std::atomic<int> calls { 0 };
    platform::SearchIndexRequest seen;

    platform::DeferredTextSearch::Factory factory()
    {
        return [this](const platform::SearchIndexRequest& request,
                   std::string& error) -> std::unique_ptr<platform::SearchIndex> {
            ++calls;
            seen = request;
            if (!let.get()) {
                error = "no module";
                return nullptr;
            }
            return std::make_unique<OnePageIndex>();
        };
    }
};

platform::SearchState settled_state(const platform::DeferredTextSearch& search)
{
    while (search.state() == platform::SearchState::Preparing)
        std::this_thread::yield();
    return search.state();
}

TEST(DeferredTextSearch, AnswersNotReadyUntilTheWorkerHasMadeTheIndex)
{
    IndexFactory maker;
    platform::DeferredTextSearch search(maker.factory(), "/cache/velmora/");
    platform::SearchResults results;
    results.total_pages = 5;
    EXPECT_EQ(search.state(), platform::SearchState::Idle);
    EXPECT_FALSE(search.find("x", 10, results));
    EXPECT_EQ(results.total_pages, 0);

    search.start({ "/data/text/", { { 3, 1 } }, {} });
    EXPECT_EQ(search.state(), platform::SearchState::Preparing);
    EXPECT_FALSE(search.find("x", 10, results));
    EXPECT_TRUE(results.hits.empty());

    maker.go.set_value(true);
    EXPECT_EQ(settled_state(search), platform::SearchState::Ready);
    EXPECT_TRUE(search.ready());
    EXPECT_EQ(maker.seen.source.text_folder, "/data/text/");
    EXPECT_EQ(maker.seen.cache_folder, "/cache/velmora/");
    ASSERT_TRUE(search.find("x", 10, results));
    ASSERT_EQ(results.hits.size(), 1u);
    EXPECT_EQ(results.hits[0].line, 7);

    // Started once only.
    search.start({ "/other/text/", {}, {} });
    EXPECT_EQ(maker.calls, 1);
}

TEST(DeferredTextSearch, AnIndexThatCannotBeMadeLeavesTheSearchOff)
{
    IndexFactory maker;
    platform::DeferredTextSearch search(maker.factory(), "");
    search.start({ "/data/text/", {}, {} });
    maker.go.set_value(false);
    EXPECT_EQ(settled_state(search), platform::SearchState::Unavailable);
    platform::SearchResults results;
    EXPECT_FALSE(search.find("x", 10, results));
    search.start({ "/data/text/", {}, {} });
    EXPECT_EQ(maker.calls, 1);
}

// A worker that heeds the stop flag (a build looks at it between pages) is
// waited for when the search stops.
TEST(DeferredTextSearch, IsStoppedWhenDroppedWhileTheIndexIsMade)
{
    auto const entered = std::make_shared<std::atomic<bool>>(false);
    auto const saw_cancel = std::make_shared<std::atomic<bool>>(false);
    platform::DeferredTextSearch search(
        [entered, saw_cancel](
            const platform::SearchIndexRequest& request, std::string&) -> std::unique_ptr<platform::SearchIndex> {
            *entered = true;
            while (!request.cancel->load())
                std::this_thread::yield();
            *saw_cancel = true;
            return nullptr;
        },
        "");
    search.start({ "/data/text/", {}, {} });
    while (!*entered)
        std::this_thread::yield();
    EXPECT_TRUE(search.stop(std::chrono::minutes(1)));
    EXPECT_TRUE(*saw_cancel);
    platform::SearchResults results;
    EXPECT_FALSE(search.find("x", 10, results));
}

// A worker that takes no heed (blocked on a file, or long inside the search
// library) does not hold up quitting: the search goes at once, leaving the
// worker to end on its own, and the folder it was building in goes with it.
TEST(DeferredTextSearch, QuittingLeavesAWorkerThatDoesNotStopBehind)
{
    struct Stuck {
        std::promise<void> release;
        std::shared_future<void> released { release.get_future().share() };
        std::atomic<bool> entered { false };
        std::atomic<bool> returned { false };
        std::atomic<bool> waited_out { false };
    };
    auto const stuck = std::make_shared<Stuck>();
    TempFolder folder;
    std::string const building = folder.file("search-1-2.build-abcdef");
    fs::create_directories(building);
    folder.write("search-1-2.build-abcdef/postlist.glass", { 1, 2, 3 });
    {
        platform::DeferredTextSearch search(
            [stuck, building](const platform::SearchIndexRequest& request,
                std::string& error) -> std::unique_ptr<platform::SearchIndex> {
                request.building_in(building);
                stuck->entered = true;
                // It gives up by itself only after a long while, so that a
                // search that waits for it fails this test instead of hanging it.
                stuck->waited_out = stuck->released.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
                error = "stuck";
                stuck->returned = true;
                return nullptr;
            },
            "");
        search.start({ "/data/text/", {}, {} });
        while (!stuck->entered)
            std::this_thread::yield();
    }
    EXPECT_FALSE(stuck->returned) << "the search waited for its worker";
    EXPECT_FALSE(fs::exists(building));
    stuck->release.set_value();
    while (!stuck->returned)
        std::this_thread::yield();
    EXPECT_FALSE(stuck->waited_out);
}

// An index scripted by the test: which queries find a page, whether it turns
// out damaged, whether a page changed, and a respelling held until the test
// lets it go.
struct IndexScript {
    std::atomic<bool> damaged { false };
    std::atomic<bool> page_changed { false };
    std::promise<void> let_respell;
    std::shared_future<void> respell_let { let_respell.get_future().share() };
    std::atomic<std::thread::id> respelled_on {};
};

class ScriptedIndex final : public platform::SearchIndex {
public:
    explicit ScriptedIndex(std::shared_ptr<IndexScript> script)
        : m_script(std::move(script))
    {
    }
    void find(std::string_view query, std::size_t, platform::SearchResults& results) override
    {
        results.clear();
        if (query == "found") {
            results.hits.push_back({ 3, 1, 7, "snippet", {} });
            results.total_pages = 1;
        }
        m_damaged = m_script->damaged.load();
    }
    void mark(std::string_view, std::string_view, std::vector<platform::SnippetMark>& marks) override
    {
        marks.clear();
    }
    platform::IndexOrigin origin() const override { return platform::IndexOrigin::Opened; }
    bool damaged() const override { return m_damaged; }
    std::string respell(std::string_view query, const std::atomic<bool>*) const override
    {
        m_script->respelled_on = std::this_thread::get_id();
        m_script->respell_let.wait();
        return query == "fuond" ? "found" : query == "xyzzy" ? "xyzzz" : "";
    }
    bool page_changed(const platform::SearchPage& page) const override
    {
        return page.chapter == 3 && page.topic == 1 && m_script->page_changed.load();
    }

private:
    std::shared_ptr<IndexScript> m_script;
    bool m_damaged { false };
};

// Makes scripted indexes; each call after the first waits until the test lets it.
struct ScriptedFactory {
    std::shared_ptr<IndexScript> script { std::make_shared<IndexScript>() };
    std::mutex mutex;
    std::vector<platform::SearchIndexRequest> requests;
    std::condition_variable next;
    int allowed { 1 };

    platform::DeferredTextSearch::Factory factory()
    {
        return [this](const platform::SearchIndexRequest& request,
                   std::string&) -> std::unique_ptr<platform::SearchIndex> {
            std::unique_lock lock(mutex);
            requests.push_back(request);
            next.wait(lock, [&] { return static_cast<int>(requests.size()) <= allowed; });
            return std::make_unique<ScriptedIndex>(script);
        };
    }
    void allow_another()
    {
        std::scoped_lock lock(mutex);
        ++allowed;
        next.notify_all();
    }
    std::size_t calls()
    {
        std::scoped_lock lock(mutex);
        return requests.size();
    }
    bool last_was_rebuild()
    {
        std::scoped_lock lock(mutex);
        return requests.back().rebuild;
    }
};

// The spelling of a query that found nothing is worked out on the worker:
// find() answers at once, and the suggestion follows.
TEST(DeferredTextSearch, SpellingIsWorkedOutOnTheWorkerAndFollowsTheAnswer)
{
    ScriptedFactory maker;
    platform::DeferredTextSearch search(maker.factory(), "");
    search.start({ "/data/text/", { { 3, 1 } }, {} });
    ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    platform::SearchResults results;
    ASSERT_TRUE(search.find("fuond", 10, results));
    EXPECT_EQ(results.total_pages, 0);
    EXPECT_EQ(results.suggestion, "");
    EXPECT_FALSE(search.suggestion_arrived());

    maker.script->let_respell.set_value();
    while (!search.suggestion_arrived())
        std::this_thread::yield();
    EXPECT_NE(maker.script->respelled_on.load(), std::this_thread::get_id());
    EXPECT_NE(maker.script->respelled_on.load(), std::thread::id());
    ASSERT_TRUE(search.find("fuond", 10, results));
    EXPECT_EQ(results.suggestion, "found");
    EXPECT_FALSE(search.suggestion_arrived());
    ASSERT_TRUE(search.find("found", 10, results));
    EXPECT_EQ(results.suggestion, "");
}

// A damaged index is made anew, the cached one dropped; meanwhile the search
// is "not ready" (the reader sees it being prepared), never "nothing found".
// One damaged over and over is given up.
TEST(DeferredTextSearch, ADamagedIndexIsMadeAnew)
{
    ScriptedFactory maker;
    platform::DeferredTextSearch search(maker.factory(), "");
    search.start({ "/data/text/", { { 3, 1 } }, {} });
    ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    EXPECT_FALSE(maker.last_was_rebuild());
    platform::SearchResults results;
    maker.script->damaged = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(search.find("found", 10, results));
    EXPECT_TRUE(results.hits.empty());
    EXPECT_EQ(search.state(), platform::SearchState::Preparing);
    EXPECT_FALSE(search.find("found", 10, results));
    maker.script->damaged = false;
    maker.allow_another();
    ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    EXPECT_EQ(maker.calls(), 2u);
    EXPECT_TRUE(maker.last_was_rebuild());
    ASSERT_TRUE(search.find("found", 10, results));
    EXPECT_EQ(results.total_pages, 1);

    maker.script->damaged = true;
    for (int rebuild = 2; rebuild <= platform::DeferredTextSearch::MostRebuilds; ++rebuild) {
        EXPECT_FALSE(search.find("found", 10, results));
        maker.allow_another();
        ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    }
    EXPECT_FALSE(search.find("found", 10, results));
    EXPECT_EQ(search.state(), platform::SearchState::Unavailable);
    std::string const log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("повреждён"), std::string::npos) << log;
}

// A found page whose file changed since it was indexed is said to have
// changed, and the index is made again from the page files as they are.
TEST(DeferredTextSearch, AHitWhosePageChangedRemakesTheIndex)
{
    ScriptedFactory maker;
    platform::DeferredTextSearch search(maker.factory(), "");
    platform::SearchHit const hit { 3, 1, 7, "snippet", {} };
    EXPECT_FALSE(search.hit_page_changed(hit));
    search.start({ "/data/text/", { { 3, 1 } }, {} });
    ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    EXPECT_FALSE(search.hit_page_changed(hit));
    EXPECT_FALSE(search.hit_page_changed({ 2, 0, 0, "", {} }));
    EXPECT_EQ(search.state(), platform::SearchState::Ready);

    maker.script->page_changed = true;
    EXPECT_TRUE(search.hit_page_changed(hit));
    EXPECT_EQ(search.state(), platform::SearchState::Preparing);
    platform::SearchResults results;
    EXPECT_FALSE(search.find("found", 10, results));
    maker.script->page_changed = false;
    maker.allow_another();
    ASSERT_EQ(settled_state(search), platform::SearchState::Ready);
    EXPECT_EQ(maker.calls(), 2u);
    EXPECT_FALSE(maker.last_was_rebuild());
    EXPECT_FALSE(search.hit_page_changed(hit));
}

// ---- The bitmap prefetch ----------------------------------------------------

TEST(BitmapPrefetch, HandsOutWhatItDecodedAndLeavesFailuresToTheTaker)
{
    TempFolder folder;
    platform::Bitmap wide(3, 2, 0x00FF0000u);
    platform::Bitmap tall(1, 4, 0x000000FFu);
    std::string const first = folder.write("wide.bmp", platform::encode_bmp(wide));
    std::string const broken = folder.write("broken.bmp", { 'B', 'M', 1, 2, 3 });
    std::string const last = folder.write("tall.bmp", platform::encode_bmp(tall));
    std::string const missing = folder.file("missing.bmp");

    platform::BitmapPrefetch prefetch({ first, broken, "", missing, last });

    struct Case {
        std::size_t index;
        std::string path;
        int width; // 0: nothing handed out
    };
    Case const cases[] = {
        { 4, last, 1 }, // taken out of order
        { 4, last, 0 }, // taken once only
        { 1, broken, 0 }, { 2, "", 0 }, { 3, missing, 0 },
        { 0, folder.file("other.bmp"), 0 }, // asked for another file
        { 0, first, 3 }, { 9, first, 0 }, // beyond the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.index << " as " << c.path);
        std::optional<platform::Bitmap> const bitmap = prefetch.take(c.index, c.path);
        ASSERT_EQ(bitmap.has_value(), c.width != 0);
        if (bitmap) {
            EXPECT_EQ(bitmap->width(), c.width);
        }
    }
}

// Dropped with most of its files still to decode (also a check for the
// sanitizer builds: the worker must be stopped and joined, never left
// writing into a prefetch that is gone): what was taken is whole.
TEST(BitmapPrefetch, IsDroppedWhileItStillDecodes)
{
    TempFolder folder;
    platform::Bitmap picture(800, 600);
    picture.set_pixel(799, 599, 0x123456);
    std::string const path = folder.write("big.bmp", platform::encode_bmp(picture));
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        std::optional<platform::Bitmap> first;
        {
            platform::BitmapPrefetch prefetch(std::vector<std::string>(50, path));
            first = prefetch.take(0, path);
        }
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->width(), 800);
        EXPECT_EQ(first->pixel(799, 599), 0x123456u);
    }
}

// ---- Finding the modules ------------------------------------------------------

TEST(LoadableModule, IsFoundInTheInstalledFolderFirstThenBesideTheProgram)
{
    TempFolder folder;
    fs::create_directories(folder.file("bin"));
    fs::create_directories(folder.file("lib/velmora"));
    std::string const program = folder.file("bin/velmora");
    std::vector<std::string> const folders = platform::module_folders(program, "../lib/velmora");
    ASSERT_EQ(folders.size(), 2u);

    EXPECT_EQ(platform::find_module(folders, "m.so"), "");
    folder.write("bin/m.so", { 1 });
    EXPECT_EQ(fs::path(platform::find_module(folders, "m.so")), fs::path(folder.file("bin/m.so")));
    folder.write("lib/velmora/m.so", { 1 });
    EXPECT_EQ(fs::path(platform::find_module(folders, "m.so")).lexically_normal(),
        fs::path(folder.file("lib/velmora/m.so")));
    EXPECT_TRUE(platform::module_folders("", "../lib/velmora").empty());

    std::string error;
    EXPECT_FALSE(platform::LoadableModule::load(folder.file("bin/m.so"), "", error).loaded());
    EXPECT_FALSE(error.empty());
}

// ---- Modules cut short ---------------------------------------------------------

// Where the last loadable segment of a shared object ends in its file.
std::size_t end_of_loadable_segments(const std::vector<std::uint8_t>& module)
{
    Elf64_Ehdr header {};
    std::copy_n(module.begin(), sizeof header, reinterpret_cast<std::uint8_t*>(&header));
    std::size_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment {};
        std::copy_n(module.begin() + static_cast<std::ptrdiff_t>(header.e_phoff + i * sizeof segment),
            sizeof segment, reinterpret_cast<std::uint8_t*>(&segment));
        if (segment.p_type == PT_LOAD)
            end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// A module file cut short (a half-written upgrade) is never handed to the
// system's loader, which would map it past its end and die at the first touch
// of the missing pages; the program goes on as without the module.
TEST(LoadableModule, AModuleCutShortIsRefusedAsAMissingOne)
{
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "the cuts are worked out for a 64-bit shared object";
    for (const char* name : { platform::MediaModuleFile, platform::PrintModuleFile }) {
        SCOPED_TRACE(name);
        std::ifstream in(fs::path(VELMORA_MODULE_DIR) / name, std::ios::binary);
        std::vector<std::uint8_t> const module { std::istreambuf_iterator<char>(in), {} };
        ASSERT_GT(module.size(), sizeof(Elf64_Ehdr));
        TempFolder folder;
        EXPECT_EQ(platform::module_file_damage(folder.write(name, module)), "");
        std::string const digest = platform::module_digest(folder.file(name));
        std::size_t const segments_end = end_of_loadable_segments(module);
        ASSERT_LE(segments_end, module.size());
        struct Cut {
            const char* name;
            std::size_t length;
        };
        Cut const cuts[] = {
            { "Empty", 0 },
            { "HeaderOnly", sizeof(Elf64_Ehdr) },
            { "ProgramHeadersCut", sizeof(Elf64_Ehdr) + 20 },
            { "HalfTheSegments", segments_end / 2 },
            { "LastSegmentOneByteShort", segments_end - 1 },
        };
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.name);
            std::string const path = folder.write(name,
                std::vector<std::uint8_t>(
                    module.begin(), module.begin() + static_cast<std::ptrdiff_t>(cut.length)));
            EXPECT_NE(platform::module_file_damage(path), "");
            std::string error;
            platform::LoadableModule const loaded = platform::LoadableModule::load(path, digest, error);
            EXPECT_FALSE(loaded.loaded());
            EXPECT_TRUE(loaded.damaged());
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
    }
    // The warning is the one a missing module gives.
    TempFolder folder;
    std::ifstream in(fs::path(VELMORA_MODULE_DIR) / platform::PrintModuleFile, std::ios::binary);
    std::vector<std::uint8_t> module { std::istreambuf_iterator<char>(in), {} };
    module.resize(end_of_loadable_segments(module) / 2);
    folder.write(platform::PrintModuleFile, module);
    std::string error;
    EXPECT_FALSE(platform::load_printer({ { folder.path() }, BuiltModuleDigests }, error));
    EXPECT_EQ(error.rfind(std::string("модуль программы ") + platform::PrintModuleFile + " не установлен", 0), 0u)
        << error;
}

// ---- Modules of another build ------------------------------------------------------

std::string hex(std::uint64_t value)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// A module's entry takes and gives C++ objects, so only a module that carries
// the stamp of the program's own build is called. One from another build, or
// one without a stamp, is refused as a missing one is: the printer stays off
// and the program goes on.
TEST(LoadableModule, OnlyAModuleWithThisBuildsStampIsCalled)
{
    struct Case {
        const char* folder; // of the stand-in module
        std::string reason; // empty: the entry is called
    };
    const Case cases[] = {
        { "this", "" },
        { "other",
            "метка сборки модуля " + hex(platform::ModuleInterfaceStamp + 1) + ", программы "
                + hex(platform::ModuleInterfaceStamp) },
        { "none", "у модуля нет метки сборки" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.folder);
        std::string const folder = std::string(VELMORA_STAND_IN_MODULES) + "/" + row.folder;
        // The stand-in's own digest: what is tested here is the stamp.
        platform::ModuleSet modules { { folder }, {} };
        modules.digests.print = platform::module_digest(folder + "/" + platform::PrintModuleFile);
        std::string error;
        EXPECT_FALSE(platform::load_printer(modules, error));
        if (row.reason.empty()) {
            EXPECT_EQ(error, "the stand-in module's entry was called");
            continue;
        }
        std::string const path = folder + "/" + platform::PrintModuleFile;
        EXPECT_EQ(error,
            "модуль «" + path + "» собран для другой версии программы и не загружен (" + row.reason + ")");

        platform::DeferredPrinter printer(
            [&](std::string& reason) { return platform::load_printer(modules, reason); });
        EXPECT_FALSE(printer.begin_doc());
        EXPECT_FALSE(printer.printing());
    }
}

}
