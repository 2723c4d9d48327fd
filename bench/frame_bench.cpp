// Frame costs as ratios to copying one 800×600×4 frame, measured in the same run.

#include "platform/freetype/screen_fonts.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/raster.h"
#include "support/form_fixture.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A form on fakes, loaded from the test data folder.
class BenchForm : public test::FormFixture {
public:
    void TestBody() override { }
    void start()
    {
        // The fonts the program writes with, not the tests' stand-ins.
        caption_font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
        system_font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::System);
        SetUp();
        load();
    }
    void stop() { TearDown(); }
    using test::FormFixture::enter;
    using test::FormFixture::form;
    using test::FormFixture::tick_at;
    using test::FormFixture::clipboard;
};

void BM_Baseline_Copy800x600(benchmark::State& state)
{
    std::vector<std::uint32_t> from(800 * 600, 0x123456);
    std::vector<std::uint32_t> to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_Copy800x600);

void BM_Blit(benchmark::State& state)
{
    platform::Bitmap source(800, 600, 0x123456);
    platform::Bitmap target(800, 600);
    auto const mode = static_cast<platform::CopyMode>(state.range(0));
    for (auto _ : state) {
        platform::copy_rect(target, target.rect(), source, source.rect(), mode);
        benchmark::DoNotOptimize(target.pixels().data());
    }
}
BENCHMARK(BM_Blit)->Arg(0)->Arg(1)->Arg(2)->ArgNames({ "mode(copy,and,or)" });

void BM_BlitStretched(benchmark::State& state)
{
    platform::Bitmap source(400, 300, 0x123456);
    platform::Bitmap target(800, 600);
    for (auto _ : state) {
        platform::copy_rect(target, target.rect(), source, source.rect());
        benchmark::DoNotOptimize(target.pixels().data());
    }
}
BENCHMARK(BM_BlitStretched);

void run_frames(benchmark::State& state, int scene, int x, int y, bool full)
{
    BenchForm bench;
    bench.start();
    if (scene == 2)
        bench.form->GroupOpen[0] = true;
    bench.enter(scene);
    for (int i = 0; i < 40; ++i)
        bench.tick_at(x, y);
    for (auto _ : state) {
        if (full)
            bench.form->NeedsRedraw = true;
        // Keep the chapter's rows from fading so that a quiet frame stays quiet.
        bench.form->SceneTicks = 1;
        bench.tick_at(x, y);
    }
    bench.stop();
}

void BM_MainMenu_QuietFrame(benchmark::State& state)
{
    run_frames(state, SceneMainMenu, 400, 100, false);
}
BENCHMARK(BM_MainMenu_QuietFrame);
void BM_MainMenu_FullFrame(benchmark::State& state)
{
    run_frames(state, SceneMainMenu, 400, 100, true);
}
BENCHMARK(BM_MainMenu_FullFrame);
void BM_Chapter_QuietFrame(benchmark::State& state)
{
    run_frames(state, 2, 400, 100, false);
}
BENCHMARK(BM_Chapter_QuietFrame);
void BM_Chapter_FullFrame(benchmark::State& state)
{
    run_frames(state, 2, 400, 100, true);
}
BENCHMARK(BM_Chapter_FullFrame);

// The full-text search open over a chapter with the longest query it takes
// (a reader pasted 3,000 characters): the frames that only blink the caret.
void BM_Chapter_QuietFrame_SearchOpenLongQuery(benchmark::State& state)
{
    BenchForm bench;
    bench.start();
    bench.enter(2);
    bench.form->FormKeyDown(platform::KeyCode::F3);
    bench.clipboard.held = std::string(3000, 'a');
    bench.form->FormKeyDown(static_cast<platform::KeyCode>('V'), platform::KeyMods::Ctrl);
    for (int i = 0; i < 60; ++i)
        bench.tick_at(400, 100);
    for (auto _ : state) {
        // Every phase of the caret's blink in turn; the rows stay as they are.
        bench.form->SceneTicks %= 30;
        bench.tick_at(400, 100);
    }
    bench.stop();
}
BENCHMARK(BM_Chapter_QuietFrame_SearchOpenLongQuery);

void BM_FillInfo_FullPageWithLinks(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i)
        lines.push_back(
            "Строка текста с _B_ris01.bmp_рисунком " + std::to_string(i) + "_ и продолжением строки.");
    test::write_text_file("s2b0.txt", lines);
    BenchForm bench;
    bench.start();
    bench.enter(2);
    for (auto _ : state) {
        bench.form->ResetPage();
        bench.form->FillInfo();
    }
    bench.stop();
}
BENCHMARK(BM_FillInfo_FullPageWithLinks);

// A page line of 43,000 complete links (about 300 KB): its layout is measured
// against copying the line's bytes, and must stay linear in the line's length.
std::string line_of_links()
{
    std::string line;
    for (int i = 0; i < 43'000; ++i)
        line += "_B_r" + std::to_string(i % 10) + ".bmp_c_";
    return line;
}

void BM_Baseline_CopyLineOfLinks(benchmark::State& state)
{
    std::string const line = line_of_links();
    std::string copy(line.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), line.data(), line.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_CopyLineOfLinks);

void BM_FillInfo_LineOfLinks(benchmark::State& state)
{
    BenchForm bench;
    bench.start();
    bench.enter(2);
    bench.form->PageLines[0] = line_of_links();
    bench.form->LastLine = 0;
    bench.form->LastPage = 0;
    bench.form->CurPage = 0;
    for (auto _ : state) {
        bench.form->ResetPage();
        bench.form->FillInfo();
    }
    bench.stop();
}
BENCHMARK(BM_FillInfo_LineOfLinks);

}

namespace {

// Benchmark families measured against a baseline of their own, run with the same arguments.
constexpr std::pair<std::string_view, std::string_view> family_baselines[] = {
    { "BM_Present_FullFrame", "BM_Baseline_CopyWindow" },
    { "BM_Present_Band40Rows", "BM_Baseline_CopyWindow" },
    { "BM_Present_FullFrameWholeMultiple", "BM_Baseline_CopyWindow" },
    { "BM_DecodeBmp_LargestSlot", "BM_Baseline_CopySlotPixels" },
    { "BM_FillInfo_LineOfLinks", "BM_Baseline_CopyLineOfLinks" },
    { "BM_Search_QueryPerKeystroke", "BM_Baseline_ScanPageText" },
    { "BM_Search_BuildIndex", "BM_Baseline_ReadPageFiles" },
};

}

// Prints every result as a ratio to a baseline copy of the same run: the one
// named for its family above with the same arguments, else the 800×600×4 copy.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    class RatioReporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override
        {
            for (const Run& run : runs) {
                m_runs.push_back({ run.benchmark_name(), run.GetAdjustedCPUTime(), run.time_unit, {} });
                for (const auto& [name, counter] : run.counters)
                    m_runs.back().ratios.emplace_back(name, counter.value);
            }
        }
        void Finalize() override
        {
            for (const Result& result : m_runs) {
                // A benchmark with counters gives ratios of its own (memory to the page text).
                if (!result.ratios.empty()) {
                    for (const auto& [name, ratio] : result.ratios)
                        std::printf("%-60s %8.3f × the page files' bytes\n", (result.name + " " + name).c_str(), ratio);
                    continue;
                }
                auto const [family, arguments] = split(result.name);
                std::string baseline = "BM_Baseline_Copy800x600";
                for (auto const& [prefix, own_baseline] : family_baselines) {
                    if (family == prefix)
                        baseline = std::string(own_baseline) + arguments;
                }
                double const base = time_of(baseline);
                if (base > 0)
                    std::printf("%-60s %8.3f × %s  (%.1f %s)\n", result.name.c_str(), result.time / base,
                        baseline.c_str(), result.time, benchmark::GetTimeUnitString(result.unit));
            }
        }

    private:
        struct Result {
            std::string name;
            double time;
            benchmark::TimeUnit unit;
            std::vector<std::pair<std::string, double>> ratios;
        };
        static std::pair<std::string, std::string> split(const std::string& name)
        {
            std::size_t const slash = name.find('/');
            if (slash == std::string::npos)
                return { name, "" };
            return { name.substr(0, slash), name.substr(slash) };
        }
        double time_of(const std::string& name) const
        {
            for (const Result& result : m_runs) {
                if (result.name == name)
                    return result.time;
            }
            return 0;
        }
        std::vector<Result> m_runs;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
