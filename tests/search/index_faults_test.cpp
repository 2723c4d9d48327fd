// The search index under faults of its cache and its pages: a FIFO or
// damaged files where the cached index is, a file size limit, page files
// edited in ways that keep their size and time, a build folder left by a
// program that was killed, and queries of many misspelt words.

#include "platform/encoding/cp1251.h"
#include "platform/search/spelling_words.h"
#include "platform/search/xapian_search_index.h"
#include "platform/services/deferred_text_search.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string cp(std::string_view utf8)
{
    return platform::utf8_to_cp1251(utf8);
}

class TempFolder {
public:
    TempFolder()
    {
        static int count = 0;
        m_path = fs::temp_directory_path()
            / ("velmora-index-faults-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string path() const { return m_path.string() + "/"; }

private:
    fs::path m_path;
};

// A pack of three pages (CP1251, CR LF) in `text`, and a cache beside it.
struct Pack {
    TempFolder folder;
    std::string text { folder.path() + "text/" };
    std::string cache { folder.path() + "cache/" };

    Pack()
    {
        fs::create_directories(text);
        write("s1b0.txt", { "Об авторах", "Авторы работали в клинике много лет." });
        write("s2b0.txt", { "Техника", "Поглаживания выполняют всей ладонью." });
        write("s3b1.txt", { "Техника", "Растирание шеи снимает напряжение." });
    }
    void write(const std::string& name, const std::vector<std::string>& utf8_lines) const
    {
        std::ofstream out(text + name, std::ios::binary | std::ios::trunc);
        for (const std::string& line : utf8_lines)
            out << cp(line) << "\r\n";
    }
    platform::SearchIndexRequest request() const
    {
        platform::SearchIndexRequest request;
        request.source.text_folder = text;
        request.source.pages = { { 1, 0 }, { 2, 0 }, { 3, 1 } };
        request.cache_folder = cache;
        return request;
    }
    // The one index kept in the cache.
    std::string index_folder() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(cache)) {
            if (entry.path().filename().string().find(".build-") == std::string::npos)
                found.push_back(entry.path().string());
        }
        return found.size() == 1 ? found.front() : std::string();
    }
};

int pages_with(platform::SearchIndex& index, std::string_view utf8_word)
{
    platform::SearchResults results;
    index.find(cp(std::string(utf8_word) + " "), 10, results);
    return results.total_pages;
}

// ---- A FIFO in the cache -------------------------------------------------------

// The library opens an index's files by name: a FIFO in place of one would
// hold the worker in open() for good, and the program's quit with it. Only
// regular files are opened; the index is built anew.
TEST(IndexFaults, AFifoInTheCachedIndexIsNeverOpened)
{
    for (const char* name : { "postlist.glass", "iamglass", "docdata.glass", "position.glass" }) {
        SCOPED_TRACE(name);
        Pack pack;
        ASSERT_TRUE(platform::search::XapianSearchIndex::create(pack.request()));
        std::string const index = pack.index_folder();
        ASSERT_FALSE(index.empty());
        fs::remove(index + "/" + name);
        test::Fifo fifo(index + "/" + name);

        testing::internal::CaptureStderr();
        auto again = platform::search::XapianSearchIndex::create(pack.request());
        (void)testing::internal::GetCapturedStderr();
        EXPECT_FALSE(fifo.blocked()) << "the index's files were opened through the FIFO";
        ASSERT_TRUE(again);
        EXPECT_EQ(again->origin(), platform::IndexOrigin::Built);
        EXPECT_EQ(pages_with(*again, "шеи"), 1);
        EXPECT_FALSE(fs::is_fifo(fs::symlink_status(index + "/" + name)));
    }
}

// ---- A damaged index ------------------------------------------------------------

// A pack of many pages, so that the postings fill many blocks: a few dozen
// words of massage in lines of ten, the same on every run.
struct LargePack {
    TempFolder folder;
    std::string text { folder.path() + "text/" };
    std::string cache { folder.path() + "cache/" };
    std::vector<std::string> words { "массаж", "шея", "спина", "растирание", "поглаживание", "вибрация",
        "разминание", "точка", "колено", "ладонь", "кисть", "рука", "нога", "голова", "плечо", "лопатка",
        "поясница", "грудь", "живот", "бедро" };
    std::vector<platform::SearchPage> pages;

    LargePack()
    {
        fs::create_directories(text);
        std::mt19937 random(35);
        for (int i = 0; i < 60; ++i) {
            platform::SearchPage const page { 1 + i % 15, i / 15 };
            std::ofstream out(text + "s" + std::to_string(page.chapter) + "b" + std::to_string(page.topic) + ".txt",
                std::ios::binary);
            for (int line = 0; line < 20; ++line) {
                std::string utf8;
                for (int word = 0; word < 10; ++word)
                    utf8 += words[random() % words.size()] + " ";
                out << cp(utf8) << "\r\n";
            }
            pages.push_back(page);
        }
    }
    platform::SearchIndexRequest request() const
    {
        platform::SearchIndexRequest request;
        request.source.text_folder = text;
        request.source.pages = pages;
        request.cache_folder = cache;
        return request;
    }
    std::string postings() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(cache)) {
            if (fs::exists(entry.path() / "postlist.glass"))
                return (entry.path() / "postlist.glass").string();
        }
        return {};
    }
};

// `writes` writes of sixteen random bytes each at random places of the file.
void damage(const std::string& path, std::uint32_t seed, int writes)
{
    auto const size = fs::file_size(path);
    std::mt19937 random(seed);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (int write = 0; write < writes; ++write) {
        std::uniform_int_distribution<std::uintmax_t> place(0, size - 16);
        file.seekp(static_cast<std::streamoff>(place(random)));
        for (int k = 0; k < 16; ++k)
            file.put(static_cast<char>(random()));
    }
}

// Sixteen random writes into the postings of the cached index: the library
// would open it, and answer every query with nothing or an error. The index
// is found damaged before it is opened, and built anew.
TEST(IndexFaults, ADamagedIndexInTheCacheIsNeverOpened)
{
    LargePack pack;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        fs::remove_all(pack.cache);
        ASSERT_TRUE(platform::search::XapianSearchIndex::create(pack.request()));
        damage(pack.postings(), seed, 16);
        testing::internal::CaptureStderr();
        auto index = platform::search::XapianSearchIndex::create(pack.request());
        (void)testing::internal::GetCapturedStderr();
        ASSERT_TRUE(index);
        EXPECT_EQ(index->origin(), platform::IndexOrigin::Built);
        for (const std::string& word : pack.words)
            EXPECT_GT(pages_with(*index, word), 0) << word;
    }
}

// The index damaged while the program has it open: a query that meets it,
// whether the library reports an error or reads nothing, makes the search
// build it anew. Meanwhile the search answers "not ready" (the reader is told
// it is being prepared), never "nothing found" for a word on the pages.
TEST(IndexFaults, AnIndexDamagedWhileOpenIsBuiltAgainAndNeverAnswersNothingFound)
{
    struct Case {
        const char* name;
        std::uint32_t seed;
        int writes;
    };
    const Case cases[] = {
        { "TheLibraryReportsIt", 2, 2000 },
        { "TheLibraryReadsNothing", 1, 12000 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LargePack pack;
        testing::internal::CaptureStderr();
        platform::DeferredTextSearch search(
            [](const platform::SearchIndexRequest& request, std::string&) -> std::unique_ptr<platform::SearchIndex> {
                return platform::search::XapianSearchIndex::create(request);
            },
            pack.cache);
        search.start(pack.request().source);
        while (search.state() == platform::SearchState::Preparing)
            std::this_thread::yield();
        ASSERT_TRUE(search.ready());
        damage(pack.postings(), row.seed, row.writes);
        int not_ready = 0;
        // Until a round in which every word was answered.
        for (bool all_answered = false; !all_answered;) {
            all_answered = true;
            for (const std::string& word : pack.words) {
                SCOPED_TRACE(word);
                platform::SearchResults results;
                if (!search.find(cp(word + " "), 10, results)) {
                    ASSERT_EQ(search.state(), platform::SearchState::Preparing);
                    ++not_ready;
                    all_answered = false;
                    std::this_thread::yield();
                    continue;
                }
                ASSERT_GT(results.total_pages, 0) << "answered «nothing found»";
            }
        }
        (void)testing::internal::GetCapturedStderr();
        EXPECT_GT(not_ready, 0) << "the damage went unseen";
    }
}

// ---- Pages edited in ways that keep their size and time ------------------------------

struct stat status_of(const std::string& path)
{
    struct stat info { };
    ::stat(path.c_str(), &info);
    return info;
}

bool same_ctime(const struct stat& a, const struct stat& b)
{
    return a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// `cp -p` over the file, and `tar` (a new file put in its place), keep the
// size and the time of change; the index of the old text must not be taken
// for the new.
TEST(IndexFaults, AnEditThatKeepsSizeAndTimeIsSeen)
{
    enum class Edit {
        InPlace, // cp -p, touch -r
        NewFile, // tar, or an editor that writes a new file and renames it
    };
    for (Edit edit : { Edit::InPlace, Edit::NewFile }) {
        SCOPED_TRACE(edit == Edit::InPlace ? "in place" : "new file");
        Pack pack;
        ASSERT_TRUE(platform::search::XapianSearchIndex::create(pack.request()));
        std::string const page = pack.text + "s2b0.txt";
        struct stat const before = status_of(page);
        auto const time = fs::last_write_time(page);
        // The same number of bytes, another word.
        std::vector<std::string> const edited = { "Техника", "Вибрацию выполняют всей ладонью!!!!!" };
        do {
            if (edit == Edit::InPlace) {
                pack.write("s2b0.txt", edited);
            } else {
                pack.write("s2b0.new", edited);
                fs::rename(pack.text + "s2b0.new", page);
            }
            fs::last_write_time(page, time);
            // On a file system whose clock is coarse, a change in the same tick
            // keeps the change time too: the edit is made again until it is not.
        } while (edit == Edit::InPlace && same_ctime(status_of(page), before));
        ASSERT_EQ(fs::file_size(page), static_cast<std::uintmax_t>(before.st_size));
        ASSERT_EQ(fs::last_write_time(page), time);

        auto index = platform::search::XapianSearchIndex::create(pack.request());
        ASSERT_TRUE(index);
        EXPECT_EQ(index->origin(), platform::IndexOrigin::Built);
        EXPECT_EQ(pages_with(*index, "вибрация"), 1);
        EXPECT_EQ(pages_with(*index, "поглаживание"), 0);
    }
}

// While the program runs, a page emptied, removed or edited after it was
// indexed is known for changed; the others are not.
TEST(IndexFaults, APageChangedAfterIndexingIsKnown)
{
    Pack pack;
    auto index = platform::search::XapianSearchIndex::create(pack.request());
    ASSERT_TRUE(index);
    for (const platform::SearchPage& page : pack.request().source.pages)
        EXPECT_FALSE(index->page_changed(page)) << page.chapter;
    fs::resize_file(pack.text + "s2b0.txt", 0);
    fs::remove(pack.text + "s3b1.txt");
    EXPECT_FALSE(index->page_changed({ 1, 0 }));
    EXPECT_TRUE(index->page_changed({ 2, 0 }));
    EXPECT_TRUE(index->page_changed({ 3, 1 }));
    // No page of the index: nothing to tell.
    EXPECT_FALSE(index->page_changed({ 9, 9 }));
}

// ---- A file size limit ----------------------------------------------------------------

// Under `ulimit -f`, writing the cache fails as any failed write does (the
// program ignores SIGXFSZ, as done here): the index is kept in memory and
// finds what it should. Run in a child process of its own, which the limit
// binds alone.
TEST(IndexFaults, UnderAFileSizeLimitTheIndexIsKeptInMemory)
{
    Pack pack;
    pid_t const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit const limit { 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::close(STDERR_FILENO);
        auto index = platform::search::XapianSearchIndex::create(pack.request());
        int const status = !index ? 10
            : index->origin() != platform::IndexOrigin::BuiltUncached ? 11
            : pages_with(*index, "шеи") != 1                          ? 12
            : platform::spelling_suggestion(*index, cp("ладонь поглаживанея")) != cp("ладонь поглаживания") ? 13
                                                                                                               : 0;
        std::_Exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- A build folder left behind ----------------------------------------------------

// A program killed while building leaves its build folder; the next run
// removes it at once, but not one that a living program is building in.
TEST(IndexFaults, ABuildFolderWhoseBuilderIsGoneIsRemovedAtOnce)
{
    Pack pack;
    ASSERT_TRUE(platform::search::XapianSearchIndex::create(pack.request()));
    std::string const index = pack.index_folder();
    std::string const left = index + ".build-left00";
    std::string const held = index + ".build-held00";
    fs::create_directories(left);
    fs::create_directories(held);
    std::ofstream(left + "/postlist.glass") << "half";
    int const holder = ::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    auto again = platform::search::XapianSearchIndex::create(pack.request());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->origin(), platform::IndexOrigin::Opened);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held));
    ::close(holder);
}

// ---- Spelling ------------------------------------------------------------------------

// The query finds nothing and costs no spelling work; the respelling of a
// long query of misspelt words replaces each, and stops when told to.
TEST(IndexFaults, AQueryOfManyMisspeltWordsIsRespelledOffTheQuery)
{
    Pack pack;
    auto index = platform::search::XapianSearchIndex::create(pack.request());
    ASSERT_TRUE(index);
    std::string typed;
    std::string wanted;
    while (typed.size() < 3000) {
        typed += cp("поглаживанея ладонъю ");
        wanted += cp("поглаживания ладонью ");
    }
    platform::SearchResults results;
    index->find(typed, 10, results);
    EXPECT_EQ(results.total_pages, 0);
    EXPECT_EQ(results.suggestion, "");
    EXPECT_EQ(index->respell(typed, nullptr), wanted);
    std::atomic<bool> const stop { true };
    EXPECT_EQ(index->respell(typed, &stop), "");
}

struct ClosestCase {
    const char* name;
    const char* word; // UTF-8, folded
    int most_edits;
    const char* closest; // UTF-8; empty: none
};

const ClosestCase closest_cases[] = {
    { "LetterLeftOut", "масаж", 2, "массаж" },
    { "LetterPutIn", "маассаж", 2, "массаж" },
    { "LetterChanged", "калена", 1, "колена" },
    { "NeighboursSwapped", "колнеа", 1, "колена" },
    { "TooFar", "кнл", 1, "" },
    // Of two words one edit away, the one the pack uses more.
    { "MostUsedFirst", "тачка", 1, "точка" },
    // A word itself is no suggestion for itself, and numbers are no words.
    { "NotItself", "точка", 1, "тучка" },
    { "NoNumbers", "1234", 1, "" },
};

TEST(IndexFaults, TheClosestPackWord)
{
    std::vector<std::pair<std::string, std::uint32_t>> words;
    for (auto [word, uses] : std::initializer_list<std::pair<const char*, std::uint32_t>> {
             { "массаж", 5 }, { "массажа", 9 }, { "колена", 2 }, { "точка", 7 }, { "тачки", 1 }, { "тучка", 3 },
             { "1235", 4 } })
        words.emplace_back(word, uses);
    platform::search::SpellingWords const spelling
        = platform::search::SpellingWords::decode(platform::search::SpellingWords::encode(words));
    for (const ClosestCase& row : closest_cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::cp1251_to_utf8(spelling.closest(cp(row.word), row.most_edits, nullptr)), row.closest);
    }
    // Damaged data is no words at all.
    EXPECT_TRUE(platform::search::SpellingWords::decode("слово\t\n").empty());
    EXPECT_TRUE(platform::search::SpellingWords::decode("слово 3\n").empty());
    EXPECT_FALSE(platform::search::SpellingWords::decode(cp("слово\t3\n")).empty());
}

}
