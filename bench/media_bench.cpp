// The clip player's cost of decoding and showing one 320×240 frame, and the
// chapter's frame in the video view, as ratios to the 800×600×4 copy.

#include "media/clip_writer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dirty_rects.h"
#include "platform/media/ffmpeg_media_player.h"
#include "platform/sdl/sdl_audio_device.h"
#include "support/form_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

void BM_Media_DecodeAndShowOneFrame(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string const path
        = (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()) + ".avi"))
              .string();
    media_test::ClipSpec clip;
    clip.width = 320;
    clip.height = 240;
    clip.frames = 250;
    if (!media_test::write_clip(path, clip)) {
        state.SkipWithError("the test clip could not be written");
        return;
    }
    auto audio = platform::sdl::SdlAudioDevice::open();
    auto player = platform::media::FfmpegMediaPlayer::create(*audio);
    if (!player->open(path)) {
        state.SkipWithError("the test clip could not be opened");
        return;
    }
    player->set_display_rect({ 335, 200, 655, 440 });
    platform::Bitmap front(800, 600);
    platform::DirtyRects damage;
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % clip.frames;
        (void)player->set_position(frame);
        damage.clear();
        // Wait for the decode thread to hand the frame over, then show it.
        for (int i = 0; i < 100000 && damage.is_empty(); ++i)
            player->poll(front, damage, platform::Painting::Shown);
    }
    player->close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_Media_DecodeAndShowOneFrame)->MeasureProcessCPUTime()->UseRealTime();

class BenchForm : public test::FormFixture {
public:
    void TestBody() override { }
    void start()
    {
        SetUp();
        load();
    }
    void stop() { TearDown(); }
    using test::FormFixture::enter;
    using test::FormFixture::form;
    using test::FormFixture::media;
    using test::FormFixture::tick_at;
};

void BM_Chapter_VideoViewFrame(benchmark::State& state)
{
    BenchForm bench;
    bench.start();
    bench.enter(2);
    for (int i = 0; i < 40; ++i)
        bench.tick_at(400, 100);
    // A clip playing in the panel, its view past the first frames.
    (void)bench.media.open("clip.avi");
    (void)bench.media.play();
    bench.form->ViewMode = View::Video;
    bench.form->CursorLocked = true;
    bench.form->CursorLockedPrev = true;
    bench.form->ModeTicks = 100;
    for (int i = 0; i < 10; ++i)
        bench.tick_at(500, 500);
    for (auto _ : state) {
        bench.form->ModeTicks = 101;
        bench.tick_at(500, 500);
    }
    bench.stop();
}
BENCHMARK(BM_Chapter_VideoViewFrame);

}
