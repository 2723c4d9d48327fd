// The search index over Xapian on a small pack written by the test: which page
// and line a typed query finds, what its snippet marks, the spelling
// suggestion, and the index kept in the cache folder.

#include "app/module_digests.h"
#include "platform/encoding/cp1251.h"
#include "platform/os/modules.h"
#include "platform/search/xapian_search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string cp(std::string_view utf8)
{
    return platform::utf8_to_cp1251(utf8);
}

// A folder of its own for each test, removed when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        static int count = 0;
        m_path = fs::temp_directory_path()
            / ("velmora-search-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string path() const { return m_path.string() + "/"; }

private:
    fs::path m_path;
};

// Writes a page file as the pack holds it: CP1251, lines ending in CR LF.
// `raw_tail` (already CP1251) follows the last line as it is.
void write_page(const std::string& text_folder, const std::string& name, const std::vector<std::string>& utf8_lines,
    const std::string& raw_tail = {})
{
    std::ofstream out(text_folder + name, std::ios::binary | std::ios::trunc);
    for (const std::string& line : utf8_lines)
        out << cp(line) << "\r\n";
    out << raw_tail;
}

// The pack of the query table.
void write_pack(const std::string& text_folder)
{
    fs::create_directories(text_folder);
    write_page(text_folder, "s1b0.txt",
        {
            "Об авторах",
            "Авторы работали в клинике много лет.",
            "Адрес: _B_zvezdochka.bmp_фотография клиники_.",
        });
    write_page(text_folder, "s2b0.txt",
        {
            "Техника",
            "Приёмы выполняют в определённом порядке.",
            "Поглаживания выполняют всей ладонью.",
            "Затем переходят к растиранию.",
        });
    write_page(text_folder, "s3b1.txt",
        {
            "Техника",
            "Растирание шеи снимает напряжение.",
            "Точку хэ-гу находят на кисти.",
            "Точка цзу-сань-ли лежит ниже колена.",
            "Растирание повторяют трижды.",
        });
    write_page(text_folder, "s4b0.txt",
        {
            "Основы",
            "Курс лечебного массажа длится две недели.",
            "После каждого сеанса больной отдыхает.",
            "Массаж делают утром.",
        },
        std::string("\x1A", 1) + cp("Тайное слово абракадабра\r\n"));
    // The first 300 lines are read, and no more.
    std::vector<std::string> long_page(302, "строка");
    long_page[299] = "Предпоследняя строка";
    long_page[300] = "Лишняя строка";
    write_page(text_folder, "S5B0.TXT", long_page);
}

std::vector<platform::SearchPage> pack_pages()
{
    // s4b1.txt is listed but missing: an empty page.
    return { { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 0 }, { 4, 1 }, { 5, 0 } };
}

platform::SearchIndexRequest request_for(const std::string& text_folder, const std::string& cache_folder,
    std::vector<platform::SearchKeyword> keywords = {})
{
    platform::SearchIndexRequest request;
    request.source.text_folder = text_folder;
    request.source.pages = pack_pages();
    request.source.keywords = std::move(keywords);
    request.cache_folder = cache_folder;
    return request;
}

// The names in `folder`, or none when it does not exist.
std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// What a reader sees of a hit: the page, the line, and the words marked in the snippet.
struct Seen {
    int chapter;
    int topic;
    int line;
    std::vector<std::string> marked; // UTF-8
};

Seen seen(const platform::SearchHit& hit)
{
    Seen out { hit.chapter, hit.topic, hit.line, {} };
    for (const platform::SnippetMark& mark : hit.marks)
        out.marked.push_back(platform::cp1251_to_utf8(hit.snippet.substr(mark.begin, mark.end - mark.begin)));
    return out;
}

// ---- Queries -------------------------------------------------------------

class SearchQueries : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder();
        write_pack(s_folder->path() + "text/");
        s_index = platform::search::XapianSearchIndex::create(
            request_for(s_folder->path() + "text/", s_folder->path() + "cache/"))
                      .release();
    }
    static void TearDownTestSuite()
    {
        delete s_index;
        delete s_folder;
    }

    static platform::SearchResults find(std::string_view utf8_query, std::size_t max_hits = 10)
    {
        platform::SearchResults results;
        s_index->find(cp(utf8_query), max_hits, results);
        return results;
    }

    static inline TempFolder* s_folder = nullptr;
    static inline platform::SearchIndex* s_index = nullptr;
};

struct QueryCase {
    const char* name;
    const char* query; // UTF-8; typed as it stands
    int chapter; // 0: nothing is found
    int topic;
    int line;
    std::vector<std::string> marked; // the words marked in the snippet
};

const QueryCase query_cases[] = {
    { "NeckNominative", "шея", 3, 1, 1, { "шеи" } },
    { "NeckGenitive", "шеи ", 3, 1, 1, { "шеи" } },
    { "NeckAccusative", "шею ", 3, 1, 1, { "шеи" } },
    { "StrokingSingular", "поглаживание ", 2, 0, 2, { "Поглаживания" } },
    { "StrokingPlural", "поглаживания ", 2, 0, 2, { "Поглаживания" } },
    { "MassageNominative", "массаж ", 4, 0, 1, { "массажа" } },
    { "MassageGenitive", "массажа ", 4, 0, 1, { "массажа" } },
    { "MassageInstrumental", "массажем ", 4, 0, 1, { "массажа" } },
    { "UpperCase", "ШЕИ ", 3, 1, 1, { "шеи" } },
    { "YoTypedAsYe", "приемы ", 2, 0, 1, { "Приёмы" } },
    { "YoTypedAsYoInCapitals", "ПРИЁМЫ ", 2, 0, 1, { "Приёмы" } },
    { "HyphenatedNameWhole", "хэ-гу ", 3, 1, 2, { "хэ", "гу" } },
    { "HyphenatedNameFirstPart", "хэ ", 3, 1, 2, { "хэ" } },
    { "HyphenatedNameLastPart", "гу ", 3, 1, 2, { "гу" } },
    { "LongerHyphenatedNameWhole", "Цзу-Сань-Ли ", 3, 1, 3, { "цзу", "сань", "ли" } },
    { "LongerHyphenatedNameMiddlePart", "сань ", 3, 1, 3, { "сань" } },
    { "QuotedPhrase", "\"каждого сеанса\"", 4, 0, 2, { "каждого", "сеанса" } },
    { "QuotedPhraseInAnotherOrderIsNotFound", "\"сеанса каждого\"", 0, 0, 0, {} },
    { "WordsInAnotherOrderAreFound", "сеанса каждого ", 4, 0, 2, { "каждого", "сеанса" } },
    { "BeginningWhileTyping", "поглаж", 2, 0, 2, { "Поглаживания" } },
    { "BeginningOfAnotherForm", "масс", 4, 0, 1, { "массажа" } },
    { "ACompleteWordIsNoBeginning", "масс ", 0, 0, 0, {} },
    { "EveryWordRequired", "растирание шеи ", 3, 1, 1, { "Растирание", "шеи" } },
    { "WordsOnTwoLinesOfOnePage", "шеи колена ", 3, 1, 1, { "шеи" } },
    // "Техника" heads two pages, the neck is on one: its line is the better hit.
    { "TheLineOfTheRarerWord", "техника шеи ", 3, 1, 1, { "шеи" } },
    { "LinkCaptionIsText", "фотография ", 1, 0, 2, { "фотография" } },
    { "LinkFileNameIsNotText", "zvezdochka ", 0, 0, 0, {} },
    { "TextAfterByte26IsNotRead", "абракадабра ", 0, 0, 0, {} },
    { "Line300IsRead", "предпоследняя ", 5, 0, 299, { "Предпоследняя" } },
    { "Line301IsNotRead", "лишняя ", 0, 0, 0, {} },
    { "NothingTyped", "  ", 0, 0, 0, {} },
};

void PrintTo(const QueryCase& row, std::ostream* out)
{
    *out << row.query;
}

class QueryTable : public SearchQueries, public testing::WithParamInterface<QueryCase> { };

TEST_P(QueryTable, FindsThePageAndLine)
{
    const QueryCase& row = GetParam();
    platform::SearchResults const results = find(row.query);
    if (row.chapter == 0) {
        EXPECT_EQ(results.total_pages, 0);
        EXPECT_TRUE(results.hits.empty());
        return;
    }
    ASSERT_EQ(results.total_pages, 1);
    ASSERT_EQ(results.hits.size(), 1u);
    Seen const hit = seen(results.hits[0]);
    EXPECT_EQ(hit.chapter, row.chapter);
    EXPECT_EQ(hit.topic, row.topic);
    EXPECT_EQ(hit.line, row.line);
    EXPECT_EQ(hit.marked, row.marked);
    EXPECT_TRUE(results.suggestion.empty());
}

INSTANTIATE_TEST_SUITE_P(Search, QueryTable, testing::ValuesIn(query_cases),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST_F(SearchQueries, TheSnippetIsTheLineAsThePageShowsIt)
{
    platform::SearchResults const results = find("фотография");
    ASSERT_EQ(results.hits.size(), 1u);
    EXPECT_EQ(results.hits[0].snippet, cp("Адрес: фотография клиники."));
    ASSERT_EQ(results.hits[0].marks.size(), 1u);
    EXPECT_EQ(results.hits[0].marks[0].begin, 7u);
    EXPECT_EQ(results.hits[0].marks[0].end, 17u);
}

TEST_F(SearchQueries, PagesComeByRelevanceAndAreCountedBeyondTheHitsAsked)
{
    // s3b1 holds the word twice, s2b0 once.
    platform::SearchResults const results = find("растирание ", 1);
    EXPECT_EQ(results.total_pages, 2);
    ASSERT_EQ(results.hits.size(), 1u);
    EXPECT_EQ(results.hits[0].chapter, 3);
    EXPECT_EQ(results.hits[0].topic, 1);
}

TEST_F(SearchQueries, MarksTheQuerysWordsInAnyLine)
{
    struct Case {
        const char* query;
        const char* text;
        std::vector<std::string> marked;
    };
    Case const cases[] = {
        { "шея ", "Растирание шеи; шея, шею и шейка.", { "шеи", "шея", "шею" } },
        { "масс", "Массаж и массажист, масса.", { "Массаж", "массажист", "масса" } },
        { "\"каждого сеанса\"", "Сеанс каждого дня.", { "Сеанс", "каждого" } },
        { "хэ-гу", "Точка хэ-гу, не хэ.", { "хэ", "гу", "хэ" } },
        { "", "Текст.", {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.query);
        std::string const text = cp(row.text);
        std::vector<platform::SnippetMark> marks;
        s_index->mark(cp(row.query), text, marks);
        std::vector<std::string> marked;
        for (const platform::SnippetMark& mark : marks)
            marked.push_back(platform::cp1251_to_utf8(text.substr(mark.begin, mark.end - mark.begin)));
        EXPECT_EQ(marked, row.marked);
    }
}

struct SuggestionCase {
    const char* name;
    const char* query;
    const char* suggestion; // UTF-8; empty: none
};

const SuggestionCase suggestion_cases[] = {
    { "OneLetterLeftOut", "масаж", "массаж" },
    { "OneLetterWrong", "шеи калена ", "шеи колена " },
    { "NoWordIsClose", "ыыыыыы", "" },
    { "AWordAfterByte26IsNoPackWord", "абракадабра", "" },
    // Each word is in the pack, only not on one page.
    { "WordsOnNoPageTogether", "шеи массажа ", "" },
};

void PrintTo(const SuggestionCase& row, std::ostream* out)
{
    *out << row.query;
}

class SuggestionTable : public SearchQueries, public testing::WithParamInterface<SuggestionCase> { };

TEST_P(SuggestionTable, SuggestsAClosePackWordWhenNothingIsFound)
{
    const SuggestionCase& row = GetParam();
    platform::SearchResults const results = find(row.query);
    EXPECT_EQ(results.total_pages, 0);
    // The query itself does no spelling work: that is the worker's (respell).
    EXPECT_EQ(results.suggestion, "");
    std::string const suggestion = platform::spelling_suggestion(*s_index, cp(row.query));
    EXPECT_EQ(platform::cp1251_to_utf8(suggestion), row.suggestion);
    if (!suggestion.empty()) {
        platform::SearchResults again;
        s_index->find(suggestion, 10, again);
        EXPECT_GT(again.total_pages, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Search, SuggestionTable, testing::ValuesIn(suggestion_cases),
    [](const testing::TestParamInfo<SuggestionCase>& info) { return std::string(info.param.name); });

// ---- Keywords of the keyword index ------------------------------------------

TEST(SearchKeywords, AKeywordTypedWholeRanksItsPageFirst)
{
    TempFolder folder;
    write_pack(folder.path() + "text/");
    auto index = platform::search::XapianSearchIndex::create(request_for(folder.path() + "text/", "",
        { { cp("Растирание"), 2, 0, 3 }, { cp("Растирание"), 2, 0, 3 }, { cp("Хэ-гу"), 3, 1, 2 } }));
    ASSERT_TRUE(index);
    platform::SearchResults results;

    // Typed whole, in any case: the keyword's page first, the count unchanged.
    index->find(cp("РАСТИРАНИЕ "), 10, results);
    ASSERT_EQ(results.hits.size(), 2u);
    EXPECT_EQ(results.total_pages, 2);
    EXPECT_EQ(results.hits[0].chapter, 2);
    EXPECT_EQ(results.hits[0].topic, 0);
    EXPECT_EQ(results.hits[0].line, 3);
    EXPECT_EQ(results.hits[1].chapter, 3);

    // Still typing: relevance alone.
    index->find(cp("растира"), 10, results);
    ASSERT_EQ(results.hits.size(), 2u);
    EXPECT_EQ(results.hits[0].chapter, 3);
    // More than the keyword: relevance alone.
    index->find(cp("растирание шеи"), 10, results);
    ASSERT_EQ(results.hits.size(), 1u);
    EXPECT_EQ(results.hits[0].chapter, 3);
}

TEST(SearchKeywords, AKeywordsPageFirstEvenWhenItDoesNotHoldTheWords)
{
    TempFolder folder;
    write_pack(folder.path() + "text/");
    auto index = platform::search::XapianSearchIndex::create(
        request_for(folder.path() + "text/", "", { { cp("Шея"), 1, 0, 1 } }));
    ASSERT_TRUE(index);
    platform::SearchResults results;
    index->find(cp("шея"), 10, results);
    ASSERT_EQ(results.hits.size(), 2u);
    EXPECT_EQ(results.total_pages, 2);
    EXPECT_EQ(results.hits[0].chapter, 1);
    EXPECT_EQ(results.hits[0].line, 1);
    EXPECT_EQ(results.hits[0].snippet, cp("Авторы работали в клинике много лет."));
    EXPECT_EQ(results.hits[1].chapter, 3);
}

// ---- The cache ---------------------------------------------------------------

std::set<std::string> index_folders(const std::string& cache_folder)
{
    std::set<std::string> names = names_in(cache_folder);
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("search-"); });
    return names;
}

int pages_with(platform::SearchIndex& index, std::string_view utf8_word)
{
    platform::SearchResults results;
    index.find(cp(std::string(utf8_word) + " "), 10, results);
    return results.total_pages;
}

TEST(SearchCache, TheIndexIsBuiltOnceAndOpenedFromTheCacheAfterwards)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    std::string const cache = folder.path() + "cache/velmora/";
    write_pack(text);
    std::set<std::string> const data_before = names_in(text);

    auto built = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->origin(), platform::IndexOrigin::Built);
    EXPECT_EQ(index_folders(cache).size(), 1u);

    auto opened = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->origin(), platform::IndexOrigin::Opened);
    EXPECT_EQ(pages_with(*opened, "шея"), 1);
    EXPECT_EQ(index_folders(cache).size(), 1u);
    // Nothing is ever written into the data folder.
    EXPECT_EQ(names_in(text), data_before);
}

TEST(SearchCache, AChangedPageFileIsReadAgain)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    std::string const cache = folder.path() + "cache/";
    write_pack(text);
    auto first = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(first);
    std::set<std::string> const first_folders = index_folders(cache);

    // The same size, a new word, a new time of change.
    write_page(text, "s2b0.txt",
        {
            "Техника",
            "Приёмы выполняют в определённом порядке.",
            "Вибрацию выполняют всей ладонью!!!!!",
            "Затем переходят к растиранию.",
        });
    fs::last_write_time(text + "s2b0.txt", fs::last_write_time(text + "s2b0.txt") + std::chrono::seconds(5));

    auto second = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->origin(), platform::IndexOrigin::Built);
    EXPECT_EQ(pages_with(*second, "вибрация"), 1);
    EXPECT_EQ(pages_with(*second, "поглаживание"), 0);
    // The index of the old page files is gone; the first run's index still answers.
    std::set<std::string> const second_folders = index_folders(cache);
    EXPECT_EQ(second_folders.size(), 1u);
    EXPECT_NE(second_folders, first_folders);
    EXPECT_EQ(pages_with(*first, "поглаживание"), 1);
}

TEST(SearchCache, AnUnwritableCacheFolderStillSearches)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    write_pack(text);
    // A cache folder below a file can be made by no one, whatever their rights.
    std::ofstream(folder.path() + "file") << "x";
    std::string const cache = folder.path() + "file/velmora/";

    auto index = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->origin(), platform::IndexOrigin::BuiltUncached);
    EXPECT_EQ(pages_with(*index, "шеи"), 1);
    EXPECT_EQ(platform::cp1251_to_utf8(platform::spelling_suggestion(*index, cp("масаж"))), "массаж");
}

TEST(SearchCache, WithNoFolderToWriteInTheIndexIsKeptInMemory)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    write_pack(text);
    std::ofstream(folder.path() + "file") << "x";
    // Neither the cache folder nor the temporary folder can be made.
    std::string const saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", (folder.path() + "file/tmp").c_str(), 1);
    auto index = platform::search::XapianSearchIndex::create(request_for(text, folder.path() + "file/velmora/"));
    if (saved.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", saved.c_str(), 1);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->origin(), platform::IndexOrigin::BuiltUncached);
    platform::SearchResults results;
    index->find(cp("шеи"), 10, results);
    ASSERT_EQ(results.hits.size(), 1u);
    EXPECT_EQ(results.hits[0].line, 1);
    index->find(cp("\"каждого сеанса\""), 10, results);
    EXPECT_EQ(results.total_pages, 1);
    // The pack's words for spelling are kept there too.
    index->find(cp("масаж"), 10, results);
    EXPECT_EQ(results.total_pages, 0);
    EXPECT_EQ(platform::cp1251_to_utf8(platform::spelling_suggestion(*index, cp("масаж"))), "массаж");
}

TEST(SearchCache, TwoDataFoldersKeepTwoIndexes)
{
    TempFolder folder;
    std::string const cache = folder.path() + "cache/";
    std::string const first_text = folder.path() + "first/text/";
    std::string const second_text = folder.path() + "second/text/";
    write_pack(first_text);
    write_pack(second_text);
    write_page(second_text, "s1b0.txt", { "Об авторах", "Вторая книга." });

    auto first = platform::search::XapianSearchIndex::create(request_for(first_text, cache));
    auto second = platform::search::XapianSearchIndex::create(request_for(second_text, cache));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(index_folders(cache).size(), 2u);
    EXPECT_EQ(pages_with(*first, "клиника"), 1);
    EXPECT_EQ(pages_with(*first, "книга"), 0);
    EXPECT_EQ(pages_with(*second, "клиника"), 0);
    EXPECT_EQ(pages_with(*second, "книга"), 1);

    auto first_again = platform::search::XapianSearchIndex::create(request_for(first_text, cache));
    ASSERT_TRUE(first_again);
    EXPECT_EQ(first_again->origin(), platform::IndexOrigin::Opened);
    EXPECT_EQ(pages_with(*first_again, "клиника"), 1);
}

TEST(SearchCache, AStoppedBuildLeavesNothingBehind)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    std::string const cache = folder.path() + "cache/";
    write_pack(text);
    std::atomic<bool> cancel { true };
    platform::SearchIndexRequest request = request_for(text, cache);
    request.cancel = &cancel;
    EXPECT_FALSE(platform::search::XapianSearchIndex::create(request));
    EXPECT_TRUE(names_in(cache).empty());
}

TEST(SearchCache, ABrokenIndexInTheCacheIsBuiltAgain)
{
    TempFolder folder;
    std::string const text = folder.path() + "text/";
    std::string const cache = folder.path() + "cache/";
    write_pack(text);
    ASSERT_TRUE(platform::search::XapianSearchIndex::create(request_for(text, cache)));
    std::string const kept = cache + *index_folders(cache).begin();
    for (const fs::directory_entry& entry : fs::directory_iterator(kept))
        fs::resize_file(entry.path(), 0);

    auto index = platform::search::XapianSearchIndex::create(request_for(text, cache));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->origin(), platform::IndexOrigin::Built);
    EXPECT_EQ(pages_with(*index, "шеи"), 1);
}

// ---- The module ----------------------------------------------------------------

TEST(SearchModule, TheProgramsModuleMakesTheIndex)
{
    TempFolder folder;
    write_pack(folder.path() + "text/");
    std::string error;
    std::unique_ptr<platform::SearchIndex> index = platform::load_search_index(
        { { VELMORA_MODULE_DIR }, BuiltModuleDigests }, request_for(folder.path() + "text/", folder.path() + "cache/"),
        error);
    ASSERT_TRUE(index) << error;
    EXPECT_EQ(pages_with(*index, "шеи"), 1);
}

}
