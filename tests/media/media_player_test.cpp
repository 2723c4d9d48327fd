#include "media/clip_writer.h"

#include "app/module_digests.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/media/ffmpeg_media_player.h"
#include "platform/os/modules.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_include.h"
#include "platform/sdl/sdl_wave_player.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <random>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Allocations made by the thread that runs the test (the decode and audio
// threads allocate freely and are not counted).
namespace {
thread_local std::size_t t_allocations = 0;
}

void* operator new(std::size_t size)
{
    ++t_allocations;
    if (void* memory = std::malloc(size > 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Once inlined, the free below meets pointers the compiler knows came from
// operator new and it warns of a mismatch; here the two are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::DirtyRects;
using platform::Pixel;
using platform::PlayerMode;
using platform::Rect;
using platform::media::FfmpegMediaPlayer;
using platform::sdl::SdlAudioDevice;
using platform::sdl::SdlWavePlayer;

constexpr Pixel sentinel = 0xFF00FF;
constexpr int clip_length = 50;

// The clips, written once for the whole suite.
struct Clips {
    fs::path folder;
    fs::path silent; // MJPEG, no sound
    fs::path sound; // MJPEG with PCM sound
    fs::path rmf; // MPEG-4 with PCM sound, named as the intro is
};

Clips& clips()
{
    static Clips instance;
    return instance;
}

// A front surface and its damage list, as the program lends them to poll().
struct Screen {
    Bitmap front { 120, 90, sentinel };
    DirtyRects damage { { 0, 0, 120, 90 } };

    int grey_at(int x, int y) const { return static_cast<int>(front.pixel(x, y) & 0xFF); }
    // The frame shown in `rect`, told by the grey of its top half.
    int frame_in(Rect rect) const
    {
        return media_test::frame_of_grey(grey_at((rect.left + rect.right) / 2, rect.top + rect.height() / 4));
    }
};

class MediaPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Clips& all = clips();
        all.folder = fs::temp_directory_path() / ("velmora_media_test_" + std::to_string(getpid()));
        fs::create_directories(all.folder);
        all.silent = all.folder / "silent.avi";
        all.sound = all.folder / "sound.avi";
        all.rmf = all.folder / "1.rmf";
        using media_test::VideoCodec;
        ASSERT_TRUE(media_test::write_clip(all.silent, { VideoCodec::Mjpeg, false }));
        ASSERT_TRUE(media_test::write_clip(all.sound, { VideoCodec::Mjpeg, true }));
        ASSERT_TRUE(media_test::write_clip(all.rmf, { VideoCodec::Mpeg4, true }));
    }

    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(clips().folder, ignored);
        SDL_Quit();
    }

    void SetUp() override { fresh_player(); }

    void fresh_player()
    {
        m_player.reset();
        m_audio.reset();
        m_audio = SdlAudioDevice::open();
        m_player = FfmpegMediaPlayer::create(*m_audio);
        m_notified = 0;
        m_player->set_notify_handler([this] { ++m_notified; });
    }

    FfmpegMediaPlayer& player() { return *m_player; }

    // Polls with short sleeps until `done` holds; false when it never did.
    bool poll_until(const std::function<bool()>& done, int attempts = 2000)
    {
        for (int i = 0; i < attempts; ++i) {
            m_player->poll(m_screen.front, m_screen.damage, platform::Painting::Shown);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Polls until a picture lands on the screen.
    bool poll_until_painted()
    {
        m_screen.damage.clear();
        return poll_until([this] { return !m_screen.damage.is_empty(); });
    }

    void poll_a_while(int times = 20)
    {
        for (int i = 0; i < times; ++i) {
            m_player->poll(m_screen.front, m_screen.damage, platform::Painting::Shown);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The device outlives the player that plays on it.
    std::unique_ptr<SdlAudioDevice> m_audio;
    std::unique_ptr<FfmpegMediaPlayer> m_player;
    Screen m_screen;
    int m_notified { 0 };
};

// ---- Every kind of clip ----

struct ClipCase {
    const char* name;
    fs::path Clips::*file;
};

const ClipCase clip_cases[] = {
    { "Silent", &Clips::silent },
    { "Sound", &Clips::sound },
    { "Mpeg4UnderOtherName", &Clips::rmf },
};

void PrintTo(const ClipCase& clip, std::ostream* out)
{
    *out << clip.name;
}

class EveryClip : public MediaPlayerTest, public ::testing::WithParamInterface<ClipCase> {
protected:
    std::string path() const { return clips().*GetParam().file; }
};

TEST_P(EveryClip, OpensStoppedAtTheStartWithItsLength)
{
    ASSERT_TRUE(player().open(path()));
    EXPECT_TRUE(player().is_open());
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), 0);
    EXPECT_EQ(player().length(), clip_length);
    EXPECT_EQ(player().start(), 0);
}

TEST_P(EveryClip, StepsByATenthAndSeeksWithinTheClip)
{
    ASSERT_TRUE(player().open(path()));
    struct Move {
        const char* name;
        std::function<bool(FfmpegMediaPlayer&)> command;
        int expected;
    };
    const Move moves[] = {
        { "step", [](auto& p) { return p.step(); }, 5 },
        { "step again", [](auto& p) { return p.step(); }, 10 },
        { "back", [](auto& p) { return p.back(); }, 5 },
        { "back to the start", [](auto& p) { return p.back(); }, 0 },
        { "back at the start", [](auto& p) { return p.back(); }, 0 },
        { "seek", [](auto& p) { return p.set_position(47); }, 47 },
        // The last picture, not the end: a play from there plays on.
        { "step past the end", [](auto& p) { return p.step(); }, clip_length - 1 },
        { "step at the end", [](auto& p) { return p.step(); }, clip_length - 1 },
        { "seek past the end", [](auto& p) { return p.set_position(clip_length + 11); }, clip_length - 1 },
        { "seek to the end", [](auto& p) { return p.set_position(clip_length); }, clip_length - 1 },
        { "seek before the start", [](auto& p) { return p.set_position(-3); }, 0 },
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        EXPECT_TRUE(move.command(player()));
        EXPECT_EQ(player().position(), move.expected);
        EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    }
    EXPECT_EQ(m_notified, 0);
}

TEST_P(EveryClip, ShowsTheFrameItSeeksTo)
{
    ASSERT_TRUE(player().open(path()));
    const Rect rect { 10, 20, 74, 68 };
    player().set_display_rect(rect);
    struct Move {
        const char* name;
        std::function<bool(FfmpegMediaPlayer&)> command;
        int expected;
    };
    // 23 and 28 lie between the key frames of the MPEG-4 clip.
    const Move moves[] = {
        { "seek", [](auto& p) { return p.set_position(23); }, 23 },
        { "step", [](auto& p) { return p.step(); }, 28 },
        { "back", [](auto& p) { return p.back(); }, 23 },
        { "seek to the start", [](auto& p) { return p.set_position(0); }, 0 },
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(move.command(player()));
        ASSERT_TRUE(poll_until_painted());
        EXPECT_EQ(m_screen.frame_in(rect), move.expected);
        EXPECT_EQ(player().position(), move.expected);
        EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    }
}

TEST_P(EveryClip, PlaysToTheEndAndNotifiesOnce)
{
    ASSERT_TRUE(player().open(path()));
    const Rect rect { 0, 0, 64, 48 };
    SDL_FlushEvent(FfmpegMediaPlayer::wake_event_type());
    ASSERT_TRUE(player().play());
    EXPECT_EQ(player().mode(), PlayerMode::Playing);

    int previous = 0;
    bool went_back = false;
    ASSERT_TRUE(poll_until([&] {
        went_back = went_back || player().position() < previous;
        previous = player().position();
        return m_notified > 0;
    }));
    EXPECT_FALSE(went_back);
    EXPECT_EQ(m_notified, 1);
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), clip_length);
    EXPECT_EQ(m_screen.frame_in(rect), clip_length - 1);
    EXPECT_LT(m_screen.grey_at(32, 40), 12) << "the bottom half of a frame is black";
    SDL_Event event;
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, FfmpegMediaPlayer::wake_event_type(),
                  FfmpegMediaPlayer::wake_event_type()),
        1);

    poll_a_while();
    EXPECT_EQ(m_notified, 1);
    EXPECT_EQ(player().position(), clip_length);
}

INSTANTIATE_TEST_SUITE_P(Media, EveryClip, ::testing::ValuesIn(clip_cases),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// ---- Files that are not clips, and no clip at all ----

TEST_F(MediaPlayerTest, RefusesWhatIsNotAClip)
{
    const fs::path folder = clips().folder;
    {
        std::ofstream(folder / "empty.rmf");
        std::ofstream(folder / "words.rmf") << "Not a clip at all, only a line of text.\n";
        std::ofstream noise(folder / "noise.avi", std::ios::binary);
        std::mt19937 random(7);
        for (int i = 0; i < 64 * 1024; ++i)
            noise.put(static_cast<char>(random() & 0xFF));
        // A clip cut off after its first few hundred bytes.
        std::ifstream whole(clips().silent, std::ios::binary);
        std::string head(300, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(folder / "cut.avi", std::ios::binary) << head;
    }
    // What is no plain file: a FIFO (a plain open waits for a writer) and a device without end.
    test::Fifo fifo((folder / "fifo.avi").string());
    test::link_to_endless_file((folder / "zero.avi").string());
    const char* names[]
        = { "missing.avi", "empty.rmf", "words.rmf", "noise.avi", "cut.avi", ".", "fifo.avi", "zero.avi" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Whatever was open before is closed by the attempt.
        ASSERT_TRUE(player().open(clips().silent));
        EXPECT_FALSE(player().open(folder / name));
        EXPECT_FALSE(player().is_open());
        EXPECT_EQ(player().mode(), PlayerMode::NotReady);
        EXPECT_EQ(player().length(), 0);
        EXPECT_EQ(player().position(), 0);
    }
    EXPECT_FALSE(fifo.blocked());
}

// A clip whose headers are sound but whose pictures are garbage opens, plays
// to its end at once, and says that it never had a picture to show.
TEST_F(MediaPlayerTest, AClipWithoutAPictureSaysSo)
{
    std::ifstream whole(clips().silent, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::size_t const movi = bytes.find("movi");
    ASSERT_NE(movi, std::string::npos);
    std::mt19937 random(11);
    for (std::size_t i = movi + 4; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random() & 0xFF);
    fs::path const garbage = clips().folder / "garbage.avi";
    std::ofstream(garbage, std::ios::binary) << bytes;

    ASSERT_TRUE(player().open(garbage));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().mode() == PlayerMode::Stopped; }));
    EXPECT_FALSE(player().has_shown_picture());

    ASSERT_TRUE(player().open(clips().silent));
    EXPECT_FALSE(player().has_shown_picture());
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until_painted());
    EXPECT_TRUE(player().has_shown_picture());
}

// A quit asked for while a clip is played through (the title clip at start)
// ends the wait at once; the request stays queued for the program's loop.
TEST_F(MediaPlayerTest, AQuitRequestEndsPlayAndWait)
{
    struct Request {
        const char* name;
        int signal; // 0: not a signal
    };
    const Request requests[] = {
        { "SIGTERM", SIGTERM },
        { "SIGINT", SIGINT },
        { "the window closed", 0 },
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.name);
        if (request.signal != 0) {
            // SDL turns the signal into a quit request only where it could
            // take it over (it leaves a signal alone that was ignored before).
            struct sigaction current { };
            sigaction(request.signal, nullptr, &current);
            if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) {
                ADD_FAILURE() << "the signal is not SDL's to take here";
                continue;
            }
        }
        SDL_FlushEvent(SDL_QUIT);
        ASSERT_TRUE(player().open(clips().sound));
        if (request.signal != 0) {
            raise(request.signal);
        } else {
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&quit), 1);
        }
        int presents = 0;
        EXPECT_TRUE(player().play_and_wait(m_screen.front, m_screen.damage, [&] { ++presents; }));
        EXPECT_EQ(player().mode(), PlayerMode::Stopped);
        EXPECT_EQ(player().position(), 0);
        EXPECT_EQ(presents, 0);
        EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
        SDL_FlushEvent(SDL_QUIT);
    }
}

// While its view is not shown the clip keeps time but leaves the screen alone.
TEST_F(MediaPlayerTest, HiddenPollsPaintNothing)
{
    ASSERT_TRUE(player().open(clips().silent));
    ASSERT_TRUE(player().play());
    std::fill(m_screen.front.pixels().begin(), m_screen.front.pixels().end(), sentinel);
    m_screen.damage.clear();
    for (int i = 0; i < 2000 && player().mode() == PlayerMode::Playing; ++i) {
        player().poll(m_screen.front, m_screen.damage, platform::Painting::Hidden);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), clip_length);
    EXPECT_TRUE(player().has_shown_picture());
    EXPECT_TRUE(m_screen.damage.is_empty());
    EXPECT_EQ(m_screen.front.pixel(10, 10), sentinel);
}

TEST_F(MediaPlayerTest, EveryCommandFailsWithoutAClip)
{
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);
    EXPECT_FALSE(player().play());
    EXPECT_FALSE(player().stop());
    EXPECT_FALSE(player().pause());
    EXPECT_FALSE(player().step());
    EXPECT_FALSE(player().back());
    EXPECT_FALSE(player().set_position(3));
    EXPECT_FALSE(player().play_and_wait(m_screen.front, m_screen.damage, [] {}));
    player().close();
    player().set_display_rect({ 0, 0, 10, 10 });
    poll_a_while(3);
    EXPECT_EQ(player().mode(), PlayerMode::NotReady);
    EXPECT_EQ(player().position(), 0);
    EXPECT_EQ(player().length(), 0);
    EXPECT_TRUE(m_screen.damage.is_empty());
    EXPECT_EQ(m_screen.front.pixel(5, 5), sentinel);
    EXPECT_EQ(m_notified, 0);
}

// ---- Notifications ----

TEST_F(MediaPlayerTest, AnInterruptedPlayNotifiesOnce)
{
    struct Interruption {
        const char* name;
        std::function<void(FfmpegMediaPlayer&)> command;
        PlayerMode mode_after;
    };
    const Interruption interruptions[] = {
        { "stop", [](auto& p) { EXPECT_TRUE(p.stop()); }, PlayerMode::Stopped },
        { "pause", [](auto& p) { EXPECT_TRUE(p.pause()); }, PlayerMode::Paused },
        { "seek", [](auto& p) { EXPECT_TRUE(p.set_position(2)); }, PlayerMode::Stopped },
        { "step", [](auto& p) { EXPECT_TRUE(p.step()); }, PlayerMode::Stopped },
        { "back", [](auto& p) { EXPECT_TRUE(p.back()); }, PlayerMode::Stopped },
        { "another play", [](auto& p) { EXPECT_TRUE(p.play()); }, PlayerMode::Playing },
        { "close", [](auto& p) { p.close(); }, PlayerMode::NotReady },
        { "another clip", [](auto& p) { EXPECT_TRUE(p.open(clips().silent)); }, PlayerMode::Stopped },
    };
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        fresh_player();
        ASSERT_TRUE(player().open(clips().sound));
        ASSERT_TRUE(player().play());
        ASSERT_TRUE(poll_until([this] { return player().position() >= 3; }));
        interruption.command(player());
        EXPECT_EQ(m_notified, 0) << "notifications wait for poll()";
        EXPECT_EQ(player().mode(), interruption.mode_after);
        poll_a_while(3);
        EXPECT_EQ(m_notified, 1);
        EXPECT_EQ(player().mode(), interruption.mode_after);
    }
}

TEST_F(MediaPlayerTest, StopKeepsThePositionAndThePicture)
{
    ASSERT_TRUE(player().open(clips().silent));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().position() >= 5; }));
    ASSERT_TRUE(player().stop());
    const int stopped_at = player().position();
    m_screen.damage.clear();
    poll_a_while();
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), stopped_at);
    EXPECT_TRUE(m_screen.damage.is_empty());
    EXPECT_EQ(m_screen.frame_in({ 0, 0, 64, 48 }), stopped_at);

    // Playing again goes on from there, not from the start.
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until_painted());
    EXPECT_GE(m_screen.frame_in({ 0, 0, 64, 48 }), stopped_at);
    EXPECT_GE(player().position(), stopped_at);
}

TEST_F(MediaPlayerTest, PauseTogglesAndTheResumedPlayNotifiesAtTheEnd)
{
    ASSERT_TRUE(player().open(clips().sound));
    EXPECT_TRUE(player().pause());
    EXPECT_EQ(player().mode(), PlayerMode::Stopped) << "a stopped clip is not paused";
    ASSERT_TRUE(player().set_position(35));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().position() >= 38; }));

    ASSERT_TRUE(player().pause());
    EXPECT_EQ(player().mode(), PlayerMode::Paused);
    const int paused_at = player().position();
    poll_a_while();
    EXPECT_EQ(player().position(), paused_at);
    EXPECT_EQ(m_notified, 1);

    ASSERT_TRUE(player().pause());
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    ASSERT_TRUE(poll_until([this] { return m_notified == 2; }));
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
    EXPECT_EQ(player().position(), clip_length);
}

TEST_F(MediaPlayerTest, PlayAtTheEndStartsAgain)
{
    ASSERT_TRUE(player().open(clips().silent));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().mode() == PlayerMode::Stopped; }));
    ASSERT_EQ(player().position(), clip_length);
    ASSERT_TRUE(player().play());
    EXPECT_EQ(player().position(), 0);
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    ASSERT_TRUE(poll_until_painted());
    EXPECT_LE(m_screen.frame_in({ 0, 0, 64, 48 }), 2);
}

// The seek bar's far right asks for positions past the length while the clip
// plays: the clip goes on from its last picture instead of starting over.
TEST_F(MediaPlayerTest, ASeekPastTheEndWhilePlayingPlaysOnFromTheLastPicture)
{
    ASSERT_TRUE(player().open(clips().silent));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until_painted());
    ASSERT_TRUE(player().pause());
    ASSERT_TRUE(player().stop());
    ASSERT_TRUE(player().set_position(clip_length * 239 / 230));
    ASSERT_TRUE(player().play());
    EXPECT_EQ(player().position(), clip_length - 1);
    ASSERT_TRUE(poll_until_painted());
    EXPECT_GE(m_screen.frame_in({ 0, 0, 64, 48 }), clip_length - 2);
    ASSERT_TRUE(poll_until([this] { return player().mode() == PlayerMode::Stopped; }));
    EXPECT_EQ(player().position(), clip_length);
}

TEST_F(MediaPlayerTest, SetNotifyArmsOnlyTheNextCommand)
{
    ASSERT_TRUE(player().open(clips().silent));
    player().set_notify(true);
    ASSERT_TRUE(player().stop());
    ASSERT_TRUE(player().stop());
    poll_a_while(3);
    EXPECT_EQ(m_notified, 1);

    // A play reports by itself, once, armed or not.
    player().set_notify(true);
    ASSERT_TRUE(player().set_position(45));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().mode() == PlayerMode::Stopped; }));
    poll_a_while(3);
    EXPECT_EQ(m_notified, 3);
}

TEST_F(MediaPlayerTest, TheHandlerMayIssueCommands)
{
    // The program loops a clip from its notification handler.
    ASSERT_TRUE(player().open(clips().silent));
    int rounds = 0;
    player().set_notify_handler([&] {
        ++rounds;
        if (player().mode() == PlayerMode::Stopped && player().position() >= player().length() - 5
            && rounds < 2) {
            EXPECT_TRUE(player().set_position(0));
            EXPECT_TRUE(player().play());
        }
        player().set_notify(true);
    });
    ASSERT_TRUE(player().set_position(46));
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([&] { return rounds == 1; }));
    EXPECT_EQ(player().mode(), PlayerMode::Playing);
    EXPECT_EQ(player().position(), 0);
}

// ---- Pictures ----

TEST_F(MediaPlayerTest, PlayAndWaitPaintsOnlyTheDisplayRect)
{
    struct Placement {
        const char* name;
        Rect rect;
    };
    const Placement placements[] = {
        { "inside, shrunk", { 10, 20, 42, 44 } },
        { "inside, enlarged", { 4, 6, 104, 86 } },
        { "over the corner", { 80, 60, 144, 108 } },
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        Screen screen;
        ASSERT_TRUE(player().open(clips().sound));
        player().set_display_rect(placement.rect);
        ASSERT_TRUE(player().set_position(44));
        // Input that arrives meanwhile stays queued for the program.
        SDL_Event key {};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&key), 1);

        int presents = 0;
        ASSERT_TRUE(player().play_and_wait(screen.front, screen.damage, [&] { ++presents; }));
        EXPECT_EQ(player().mode(), PlayerMode::Stopped);
        EXPECT_EQ(player().position(), clip_length);
        EXPECT_GE(presents, 1);
        EXPECT_LE(presents, clip_length - 44);
        SDL_Event queued;
        EXPECT_EQ(SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);

        const Rect visible = placement.rect.intersected(screen.front.rect());
        EXPECT_EQ(screen.frame_in(visible), clip_length - 1);
        ASSERT_FALSE(screen.damage.is_empty());
        Rect damaged;
        for (std::size_t i = 0; i < screen.damage.size(); ++i)
            damaged = damaged.united(screen.damage[i]);
        EXPECT_EQ(damaged, visible);
        int outside_changed = 0;
        int inside_with_top_byte = 0;
        for (int y = 0; y < screen.front.height(); ++y) {
            for (int x = 0; x < screen.front.width(); ++x) {
                bool inside = visible.contains({ x, y, x + 1, y + 1 });
                Pixel pixel = screen.front.pixel(x, y);
                if (!inside && pixel != sentinel)
                    ++outside_changed;
                if (inside && (pixel >> 24) != 0)
                    ++inside_with_top_byte;
            }
        }
        EXPECT_EQ(outside_changed, 0);
        EXPECT_EQ(inside_with_top_byte, 0) << "pixels are 0x00RRGGBB";
        EXPECT_EQ(m_notified, 0) << "play_and_wait reports by returning";
    }
}

TEST_F(MediaPlayerTest, ANewDisplaySizeShowsTheFrameAgain)
{
    ASSERT_TRUE(player().open(clips().rmf));
    player().set_display_rect({ 0, 0, 32, 24 });
    ASSERT_TRUE(player().set_position(17));
    ASSERT_TRUE(poll_until_painted());
    const Rect larger { 20, 10, 100, 70 };
    player().set_display_rect(larger);
    ASSERT_TRUE(poll_until_painted());
    EXPECT_EQ(m_screen.frame_in(larger), 17);
    EXPECT_EQ(player().position(), 17);
    EXPECT_EQ(player().mode(), PlayerMode::Stopped);
}

TEST_F(MediaPlayerTest, PollDoesNotAllocate)
{
    ASSERT_TRUE(player().open(clips().sound));
    player().set_display_rect({ 10, 10, 90, 70 });
    ASSERT_TRUE(player().play());
    ASSERT_TRUE(poll_until([this] { return player().position() >= 2; }));

    m_screen.damage.clear();
    std::size_t before = t_allocations;
    poll_a_while(40);
    ASSERT_TRUE(player().stop());
    poll_a_while(2);
    std::size_t allocations = t_allocations - before;
    EXPECT_FALSE(m_screen.damage.is_empty()) << "pictures were shown meanwhile";
    EXPECT_EQ(m_notified, 1);
    EXPECT_EQ(allocations, 0u);
}

// ---- Sound ----

// A WAV file of `count` samples at one level, mono, 22050 Hz.
void write_level_wav(const fs::path& path, std::int16_t level, int count)
{
    auto u32 = [](std::uint32_t v) {
        return std::string { char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24) };
    };
    auto u16 = [](std::uint16_t v) { return std::string { char(v & 0xFF), char(v >> 8) }; };
    std::uint32_t const data = static_cast<std::uint32_t>(count) * 2;
    std::string bytes = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050)
        + u32(22050 * 2) + u16(2) + u16(16) + "data" + u32(data);
    for (int i = 0; i < count; ++i)
        bytes += u16(static_cast<std::uint16_t>(level));
    std::ofstream(path, std::ios::binary) << bytes;
}

// The click and a clip's sound go to one device, opened once: the device
// drivers that can be opened only once (SDL's disk driver among them) still
// hear both.
TEST_F(MediaPlayerTest, TheClickAndTheClipSoundOnOneDevice)
{
    const fs::path heard = clips().folder / "heard.raw";
    const fs::path click = clips().folder / "click.wav";
    write_level_wav(click, 12000, 2205);
    m_player.reset();
    m_audio.reset();
    // SDL's "disk" device writes what it is given to a file, at playing speed.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_FALSE(device->is_silent());
    {
        auto wave = SdlWavePlayer::create(*device);
        ASSERT_TRUE(wave->open(click.string()));
        auto listened = FfmpegMediaPlayer::create(*device);
        wave->play();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ASSERT_TRUE(listened->open(clips().sound));
        ASSERT_TRUE(listened->set_position(40));
        ASSERT_TRUE(listened->play());
        for (int i = 0; i < 2000 && listened->mode() == PlayerMode::Playing; ++i) {
            listened->poll(m_screen.front, m_screen.damage, platform::Painting::Shown);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(listened->position(), clip_length);
    }
    device.reset();

    // The click is a level of 12000; the clip's tone swings to ±8000; silence is zeros.
    std::ifstream file(heard, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int click_samples = 0;
    int tone_samples = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8));
        if (sample > 11000 && sample < 13000)
            ++click_samples;
        else if ((sample > 4000 && sample < 9000) || (sample < -4000 && sample > -9000))
            ++tone_samples;
    }
    EXPECT_GT(click_samples, 3000) << bytes.size() << " bytes heard";
    EXPECT_GT(tone_samples, 100) << bytes.size() << " bytes heard";
    fresh_player();
}

// The click sound too is read only from a plain file.
TEST_F(MediaPlayerTest, TheClickIsReadOnlyFromAPlainFile)
{
    const fs::path folder = clips().folder;
    write_level_wav(folder / "click.wav", 12000, 2205);
    test::Fifo fifo((folder / "fifo.wav").string());
    test::link_to_endless_file((folder / "zero.wav").string());
    auto wave = SdlWavePlayer::create(*m_audio);
    EXPECT_TRUE(wave->open((folder / "click.wav").string()));
    EXPECT_FALSE(wave->open((folder / "fifo.wav").string()));
    EXPECT_FALSE(wave->open((folder / "zero.wav").string()));
    EXPECT_FALSE(fifo.blocked());
}

// ---- No sound device ----

TEST_F(MediaPlayerTest, WithoutASoundDeviceAClipPlaysSilent)
{
    m_player.reset();
    m_audio.reset();
    setenv("SDL_AUDIODRIVER", "velmora_no_such_driver", 1);
    std::unique_ptr<SdlAudioDevice> no_device = SdlAudioDevice::open();
    EXPECT_TRUE(no_device->is_silent());
    auto silent_player = FfmpegMediaPlayer::create(*no_device);
    int notified = 0;
    silent_player->set_notify_handler([&] { ++notified; });
    bool opened = silent_player->open(clips().sound);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(silent_player->set_position(40));
    ASSERT_TRUE(silent_player->play());
    m_screen.damage.clear();
    for (int i = 0; i < 2000 && notified == 0; ++i) {
        silent_player->poll(m_screen.front, m_screen.damage, platform::Painting::Shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(silent_player->position(), clip_length);
    EXPECT_FALSE(m_screen.damage.is_empty());
    EXPECT_EQ(m_screen.frame_in({ 0, 0, 64, 48 }), clip_length - 1);
}

// ---- The player as the program loads it ----

// The module the program loads on its first clip plays the clip as the
// player linked here does; a folder without it, or a file that is no module,
// gives a reason instead of a player.
TEST_F(MediaPlayerTest, TheLoadableModuleMakesAPlayer)
{
    std::string error;
    std::unique_ptr<platform::MediaPlayer> loaded
        = platform::load_media_player({ { clips().folder.string(), VELMORA_MODULE_DIR }, BuiltModuleDigests }, *m_audio, error);
    ASSERT_TRUE(loaded) << error;
    int notified = 0;
    loaded->set_notify_handler([&] { ++notified; });
    ASSERT_TRUE(loaded->open(clips().silent));
    EXPECT_EQ(loaded->length(), clip_length);
    ASSERT_TRUE(loaded->set_position(clip_length - 2));
    ASSERT_TRUE(loaded->play());
    for (int i = 0; i < 2000 && notified == 0; ++i) {
        loaded->poll(m_screen.front, m_screen.damage, platform::Painting::Shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(notified, 1);
    loaded.reset();

    error.clear();
    EXPECT_FALSE(platform::load_media_player({ { clips().folder.string() }, BuiltModuleDigests }, *m_audio, error));
    EXPECT_NE(error.find(platform::MediaModuleFile), std::string::npos) << error;
    std::ofstream(clips().folder / platform::MediaModuleFile) << "not a module";
    error.clear();
    EXPECT_FALSE(platform::load_media_player({ { clips().folder.string() }, BuiltModuleDigests }, *m_audio, error));
    EXPECT_FALSE(error.empty());
    fs::remove(clips().folder / platform::MediaModuleFile);
}

}
