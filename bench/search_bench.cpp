// The full-text search on a pack of 10,000 pages made from the shipped page
// files: a query per keystroke as a ratio to a plain case-folded scan of all
// the page text for the same typed text, and building the index as a ratio to
// reading all the page files, and the memory the build takes at its peak and
// keeps afterwards as ratios to the page files' bytes. On the shipped pack
// itself: the time until the index is ready, built and opened from the cache.

#include "content/page_files.h"
#include "platform/encoding/cp1251.h"
#include "platform/encoding/text_file.h"
#include "platform/search/xapian_search_index.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef VELMORA_SHIPPED_DATA
#error "VELMORA_SHIPPED_DATA names the generated content pack"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int SyntheticPages = 10000;

// A folder of this run's own under the temporary folder.
std::string bench_folder(std::string_view name)
{
    return (fs::temp_directory_path()
               / ("velmora-search-bench-" + std::string(name) + "-" + std::to_string(::getpid())))
               .string()
        + "/";
}

fs::path shipped_text_folder()
{
    return fs::path(VELMORA_SHIPPED_DATA) / "text";
}

std::vector<platform::SearchPage> shipped_pages()
{
    std::vector<platform::SearchPage> pages;
    std::regex const page_name("s([0-9]+)b([0-9]+)\\.txt", std::regex::icase);
    std::error_code error;
    for (fs::directory_iterator it(shipped_text_folder(), error), end; !error && it != end; it.increment(error)) {
        std::smatch match;
        std::string const name = it->path().filename().string();
        if (std::regex_match(name, match, page_name))
            pages.push_back({ std::stoi(match[1]), std::stoi(match[2]) });
    }
    return pages;
}

// 10,000 page files: the shipped ones over and over, each copy with its lines
// turned round by a different count so that no two pages are alike.
class SyntheticPack {
public:
    static const SyntheticPack& get()
    {
        static const SyntheticPack pack;
        return pack;
    }

    std::string text_folder() const { return m_folder.string(); }
    const std::vector<platform::SearchPage>& pages() const { return m_pages; }
    bool empty() const { return m_pages.empty(); }

private:
    SyntheticPack()
        : m_folder(bench_folder("pages"))
    {
        std::vector<std::vector<std::string>> originals;
        for (const platform::SearchPage& page : shipped_pages()) {
            auto lines = platform::TextFile::read_head(
                (shipped_text_folder() / content::page_file_name(page.chapter, page.topic)).string(),
                content::MaxPageLines, content::MaxPageLineBytes);
            if (lines && !lines->empty())
                originals.push_back(std::move(*lines));
        }
        if (originals.empty())
            return;
        fs::create_directories(m_folder);
        for (int i = 0; i < SyntheticPages; ++i) {
            platform::SearchPage const page { 1 + i % 15, i / 15 };
            const std::vector<std::string>& lines = originals[static_cast<std::size_t>(i) % originals.size()];
            std::size_t const turn = static_cast<std::size_t>(i) / originals.size() % lines.size();
            std::ofstream out(m_folder / content::page_file_name(page.chapter, page.topic), std::ios::binary);
            for (std::size_t k = 0; k < lines.size(); ++k)
                out << lines[(k + turn) % lines.size()] << "\r\n";
            m_pages.push_back(page);
        }
    }
    ~SyntheticPack() { fs::remove_all(m_folder); }

    fs::path m_folder;
    std::vector<platform::SearchPage> m_pages;
};

// What a reader types, one keystroke at a time (CP1251).
std::vector<std::string> keystrokes()
{
    std::vector<std::string> typed;
    for (std::string_view query : { "массаж шеи", "поглаживание", "головная боль", "точечный массаж хэ-гу",
             "растирание спины", "противопоказания" }) {
        std::string const cp1251 = platform::utf8_to_cp1251(query);
        for (std::size_t n = 1; n <= cp1251.size(); ++n)
            typed.push_back(cp1251.substr(0, n));
    }
    return typed;
}

// ---- A query per keystroke against a plain scan ------------------------------

// Letter case folded byte by byte, Latin and Cyrillic.
std::array<char, 256> fold_table()
{
    std::array<char, 256> table {};
    for (int c = 0; c < 256; ++c) {
        int folded = c;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
            folded = c + 32;
        table[static_cast<std::size_t>(c)] = static_cast<char>(folded);
    }
    return table;
}

// What the program would do at each keystroke without an index: fold the
// letter case of every page's text (already read into memory) and look for
// the folded query in it.
void BM_Baseline_ScanPageText(benchmark::State& state)
{
    const SyntheticPack& pack = SyntheticPack::get();
    if (pack.empty()) {
        state.SkipWithError("no shipped pack: build the content first");
        return;
    }
    std::array<char, 256> const fold = fold_table();
    std::vector<std::string> pages;
    for (const platform::SearchPage& page : pack.pages()) {
        auto lines = platform::TextFile::read_head(pack.text_folder()
                + content::page_file_name(page.chapter, page.topic),
            content::MaxPageLines, content::MaxPageLineBytes);
        std::string text;
        for (const std::string& line : lines.value_or(std::vector<std::string>()))
            text += line + '\n';
        pages.push_back(std::move(text));
    }
    std::vector<std::string> const typed = keystrokes();
    std::size_t next = 0;
    std::string folded;
    for (auto _ : state) {
        std::string query = typed[next++ % typed.size()];
        for (char& c : query)
            c = fold[static_cast<std::uint8_t>(c)];
        int found = 0;
        for (const std::string& page : pages) {
            folded.resize(page.size());
            std::transform(page.begin(), page.end(), folded.begin(),
                [&](char c) { return fold[static_cast<std::uint8_t>(c)]; });
            found += folded.find(query) != std::string::npos;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Baseline_ScanPageText)->Unit(benchmark::kMicrosecond)->MinTime(3);

// The index of the synthetic pack, built once for every run of the benchmark.
platform::SearchIndex* synthetic_index()
{
    struct Built {
        std::string cache_folder;
        std::unique_ptr<platform::SearchIndex> index;
        ~Built() { fs::remove_all(cache_folder); }
    };
    static Built const built = [] {
        const SyntheticPack& pack = SyntheticPack::get();
        platform::SearchIndexRequest request;
        request.source.text_folder = pack.text_folder();
        request.source.pages = pack.pages();
        request.cache_folder = bench_folder("cache");
        fs::remove_all(request.cache_folder);
        return Built { request.cache_folder, platform::search::XapianSearchIndex::create(request) };
    }();
    return built.index.get();
}

void BM_Search_QueryPerKeystroke(benchmark::State& state)
{
    const SyntheticPack& pack = SyntheticPack::get();
    if (pack.empty()) {
        state.SkipWithError("no shipped pack: build the content first");
        return;
    }
    platform::SearchIndex* index = synthetic_index();
    std::vector<std::string> const typed = keystrokes();
    platform::SearchResults results;
    std::size_t next = 0;
    for (auto _ : state) {
        index->find(typed[next++ % typed.size()], 10, results);
        benchmark::DoNotOptimize(results.total_pages);
    }
}
BENCHMARK(BM_Search_QueryPerKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(3);

// ---- Building the index against reading the page files -----------------------

void BM_Baseline_ReadPageFiles(benchmark::State& state)
{
    const SyntheticPack& pack = SyntheticPack::get();
    if (pack.empty()) {
        state.SkipWithError("no shipped pack: build the content first");
        return;
    }
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const platform::SearchPage& page : pack.pages()) {
            auto read = platform::TextFile::read_head(pack.text_folder()
                    + content::page_file_name(page.chapter, page.topic),
                content::MaxPageLines, content::MaxPageLineBytes);
            lines += read ? read->size() : 0;
        }
        benchmark::DoNotOptimize(lines);
    }
}
// Three rounds each, like the build below, so that the two are reported as a ratio.
BENCHMARK(BM_Baseline_ReadPageFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Built as the program builds it the first time: into the cache folder.
void BM_Search_BuildIndex(benchmark::State& state)
{
    const SyntheticPack& pack = SyntheticPack::get();
    if (pack.empty()) {
        state.SkipWithError("no shipped pack: build the content first");
        return;
    }
    platform::SearchIndexRequest request;
    request.source.text_folder = pack.text_folder();
    request.source.pages = pack.pages();
    request.cache_folder = bench_folder("build");
    for (auto _ : state) {
        fs::remove_all(request.cache_folder);
        auto index = platform::search::XapianSearchIndex::create(request);
        benchmark::DoNotOptimize(index.get());
    }
    fs::remove_all(request.cache_folder);
}
BENCHMARK(BM_Search_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

// The memory a build takes, at its peak and once it is done (the index open,
// as the program keeps it), each as a ratio to the bytes of the page files:
// the build gives back to the system what it no longer needs.
std::uint64_t status_kilobytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stoull(line.substr(field.size() + 1));
    }
    return 0;
}

void BM_Search_BuildMemory(benchmark::State& state)
{
    const SyntheticPack& pack = SyntheticPack::get();
    if (pack.empty()) {
        state.SkipWithError("no shipped pack: build the content first");
        return;
    }
    double text_bytes = 0;
    for (const platform::SearchPage& page : pack.pages())
        text_bytes += static_cast<double>(fs::file_size(pack.text_folder() + content::page_file_name(page.chapter, page.topic)));
    platform::SearchIndexRequest request;
    request.source.text_folder = pack.text_folder();
    request.source.pages = pack.pages();
    request.cache_folder = bench_folder("memory");
    for (auto _ : state) {
        fs::remove_all(request.cache_folder);
        (void)malloc_trim(0);
        // The peak is counted from here on.
        std::ofstream("/proc/self/clear_refs") << "5";
        double const before = static_cast<double>(status_kilobytes("VmRSS")) * 1024;
        auto index = platform::search::XapianSearchIndex::create(request);
        double const peak = static_cast<double>(status_kilobytes("VmHWM")) * 1024;
        double const kept = static_cast<double>(status_kilobytes("VmRSS")) * 1024;
        benchmark::DoNotOptimize(index.get());
        state.counters["peak"] = (peak - before) / text_bytes;
        state.counters["kept"] = (kept - before) / text_bytes;
    }
    fs::remove_all(request.cache_folder);
}
BENCHMARK(BM_Search_BuildMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The shipped pack ----------------------------------------------------------

platform::SearchIndexRequest shipped_request(const std::string& cache_folder)
{
    platform::SearchIndexRequest request;
    request.source.text_folder = shipped_text_folder().string() + "/";
    request.source.pages = shipped_pages();
    request.cache_folder = cache_folder;
    return request;
}

std::string shipped_cache_folder()
{
    return bench_folder("shipped");
}

// The time from start to a ready index, as the worker spends it the first time.
void BM_Search_ShippedPackBuilt(benchmark::State& state)
{
    std::string const cache = shipped_cache_folder();
    for (auto _ : state) {
        fs::remove_all(cache);
        auto index = platform::search::XapianSearchIndex::create(shipped_request(cache));
        benchmark::DoNotOptimize(index.get());
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_Search_ShippedPackBuilt)->Unit(benchmark::kMillisecond);

// And on every later start.
void BM_Search_ShippedPackOpened(benchmark::State& state)
{
    std::string const cache = shipped_cache_folder();
    fs::remove_all(cache);
    (void)platform::search::XapianSearchIndex::create(shipped_request(cache));
    for (auto _ : state) {
        auto index = platform::search::XapianSearchIndex::create(shipped_request(cache));
        benchmark::DoNotOptimize(index.get());
    }
    fs::remove_all(cache);
}
BENCHMARK(BM_Search_ShippedPackOpened)->Unit(benchmark::kMillisecond);

}
