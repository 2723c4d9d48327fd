// Presenting the 800×600 front surface on larger screens: a whole changed
// frame and a 40-row changed band scaled into a window-sized buffer, each as a
// ratio to a plain copy of the window's pixels (W×H×4) in the same run; and
// decoding the largest slot picture as a ratio to a copy of its pixels.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/image_scaler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// A front surface whose pixels all differ from their neighbours, as text does.
platform::Bitmap busy_front()
{
    platform::Bitmap front(800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x)
            front.set_pixel(x, y, static_cast<platform::Pixel>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFFu);
    }
    return front;
}

void BM_Baseline_CopyWindow(benchmark::State& state)
{
    auto const size = static_cast<std::size_t>(state.range(0) * state.range(1));
    std::vector<platform::Pixel> from(size, 0x123456);
    std::vector<platform::Pixel> to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size * sizeof(platform::Pixel));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void present(benchmark::State& state, platform::ScaleFilter filter, platform::Rect changed)
{
    int const width = static_cast<int>(state.range(0));
    int const height = static_cast<int>(state.range(1));
    platform::Bitmap const front = busy_front();
    platform::ImageScaler scaler;
    scaler.set_window_size(width, height, filter);
    std::vector<platform::Pixel> window(static_cast<std::size_t>(width) * height);
    for (auto _ : state) {
        scaler.scale(front, changed, window.data(), static_cast<std::size_t>(width));
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

constexpr platform::Rect WholeFrame { 0, 0, 800, 600 };
// The height of the status line's band and a little more.
constexpr platform::Rect Band { 0, 280, 800, 320 };

void BM_Present_FullFrame(benchmark::State& state)
{
    present(state, platform::ScaleFilter::Sharp, WholeFrame);
}
void BM_Present_Band40Rows(benchmark::State& state)
{
    present(state, platform::ScaleFilter::Sharp, Band);
}
void BM_Present_FullFrameWholeMultiple(benchmark::State& state)
{
    present(state, platform::ScaleFilter::WholeMultiple, WholeFrame);
}

void screen_sizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({ 1366, 768 })->Args({ 1920, 1080 })->Args({ 3840, 2160 })->ArgNames({ "w", "h" });
}

BENCHMARK(BM_Baseline_CopyWindow)->Apply(screen_sizes);
BENCHMARK(BM_Present_FullFrame)->Apply(screen_sizes);
BENCHMARK(BM_Present_Band40Rows)->Apply(screen_sizes);
BENCHMARK(BM_Present_FullFrameWholeMultiple)->Apply(screen_sizes);

// The largest picture among the slot files: the sub-topic list sheet, 2170×298
// at 24 bits a pixel, stored bottom-up.
constexpr int SlotWidth = 2170;
constexpr int SlotHeight = 298;

void BM_Baseline_CopySlotPixels(benchmark::State& state)
{
    std::vector<platform::Pixel> from(SlotWidth * SlotHeight, 0x123456);
    std::vector<platform::Pixel> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(platform::Pixel));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_CopySlotPixels);

void BM_DecodeBmp_LargestSlot(benchmark::State& state)
{
    platform::Bitmap picture(SlotWidth, SlotHeight);
    for (int y = 0; y < SlotHeight; ++y) {
        for (int x = 0; x < SlotWidth; ++x)
            picture.set_pixel(x, y, static_cast<platform::Pixel>(x * 131 + y * 7919) & 0xFFFFFFu);
    }
    std::vector<std::uint8_t> const file = platform::encode_bmp(picture);
    for (auto _ : state) {
        platform::Bitmap decoded = platform::decode_bmp(file, "list1.bmp");
        benchmark::DoNotOptimize(decoded.pixels().data());
    }
}
BENCHMARK(BM_DecodeBmp_LargestSlot);

}
