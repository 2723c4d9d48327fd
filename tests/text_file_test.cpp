#include "platform/encoding/text_file.h"
#include "support/special_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::TextFile;

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// "\x1a" (or "\032") is the byte 26 that ends a file; "\xc0\xe1" is CP1251 for "Аб".
LinesCase const lines_cases[] = {
    { "Empty", "", {} },
    { "CrLfLines", "one\r\ntwo\r\n", { "one", "two" } },
    { "LastLineWithoutEnd", "one\r\ntwo", { "one", "two" } },
    { "CrAloneEndsALine", "one\rtwo\r", { "one", "two" } },
    { "LoneLfBelongsToTheLine", "one\ntwo\r\n", { "one\ntwo" } },
    { "LfBeforeCrBelongsToTheLine", "one\n\r\ntwo", { "one\n", "two" } },
    { "OnlyOneLfIsSkipped", "one\r\n\ntwo", { "one", "\ntwo" } },
    { "EmptyLines", "\r\n\r\nx\r\n", { "", "", "x" } },
    { "CrCrGivesAnEmptyLine", "one\r\r\ntwo", { "one", "", "two" } },
    { "EndByteEndsTheFile", "one\r\ntwo\x1a\r\nthree\r\n", { "one", "two" } },
    { "EndByteAtALineStart", "one\r\n\x1atwo\r\n", { "one" } },
    { "EndByteFirst", "\x1aone\r\n", {} },
    { "CrBeforeEndByte", "one\r\x1a", { "one" } },
    { "CyrillicBytesPassThrough", "\xc0\xe1\r\n", { "\xc0\xe1" } },
    { "NulIsAnOrdinaryByte", std::string("a\0b\r\n", 5), { std::string("a\0b", 3) } },
};

TEST(TextFile, SplitsLinesAtCarriageReturns)
{
    for (const LinesCase& row : lines_cases) {
        SCOPED_TRACE(row.name);
        TextFile file(row.bytes);
        std::vector<std::string> got;
        while (!file.at_end())
            got.push_back(file.read_line());
        EXPECT_EQ(got, row.expected);
        // The end stays the end: a further read gives nothing and moves nothing.
        EXPECT_EQ(file.read_line(), "");
        EXPECT_TRUE(file.at_end());
    }
}

TEST(TextFile, ReadLinesStopsAtTheEndOrTheLimit)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::size_t limit;
        std::vector<std::string> expected;
        bool at_end_after;
    };
    Row const rows[] = {
        { "NoLimit", "a\r\nb\r\nc\r\n", static_cast<std::size_t>(-1), { "a", "b", "c" }, true },
        { "LimitBelowTheCount", "a\r\nb\r\nc\r\n", 2, { "a", "b" }, false },
        { "LimitEqualToTheCount", "a\r\nb\r\n", 2, { "a", "b" }, true },
        { "ZeroLimit", "a\r\n", 0, {}, false },
        { "EndByteBeforeTheLimit", "a\r\n\032b\r\n", 5, { "a" }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextFile file(row.bytes);
        EXPECT_EQ(file.read_lines(row.limit), row.expected);
        EXPECT_EQ(file.at_end(), row.at_end_after);
    }
}

TEST(TextFile, AtEndWatchesTheNextByte)
{
    // at_end after each read: the LF after the last CR is consumed with it, so
    // the reader is at its end at once.
    TextFile file(std::string("a\r\nb\r\n"));
    EXPECT_FALSE(file.at_end());
    EXPECT_EQ(file.read_line(), "a");
    EXPECT_FALSE(file.at_end());
    EXPECT_EQ(file.read_line(), "b");
    EXPECT_TRUE(file.at_end());

    // A line without its end is still a line; reading it reaches the end.
    TextFile unterminated(std::string("a"));
    EXPECT_FALSE(unterminated.at_end());
    EXPECT_EQ(unterminated.read_line(), "a");
    EXPECT_TRUE(unterminated.at_end());

    // A lone CR is one empty line.
    TextFile lone_cr(std::string("\r"));
    EXPECT_FALSE(lone_cr.at_end());
    EXPECT_EQ(lone_cr.read_line(), "");
    EXPECT_TRUE(lone_cr.at_end());
}

class TextFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("velmora-text-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string const path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(TextFileOnDisk, ReadHeadReadsTheBytesAsTheyAre)
{
    std::string const bytes = "\xd1\xf2\xf0\r\nline\ntwo\r\n\x1atail";
    auto lines = TextFile::read_head(write("page.txt", bytes), 300, 100);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string> { "\xd1\xf2\xf0", "line\ntwo" }));
}

TEST_F(TextFileOnDisk, ReadHeadOfAnEmptyFileHasNoLines)
{
    auto lines = TextFile::read_head(write("empty.txt", ""), 300, 100);
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->empty());
}

// What is missing, a folder, a FIFO (whose open waits for a writer) and a
// device whose bytes never end: nothing, at once.
TEST_F(TextFileOnDisk, WhatCannotBeReadGivesNothing)
{
    test::Fifo fifo((m_dir / "fifo.txt").string());
    test::link_to_endless_file((m_dir / "zero.txt").string());
    for (const std::string& path : { (m_dir / "missing.txt").string(), std::string(), m_dir.string(),
             (m_dir / "fifo.txt").string(), (m_dir / "zero.txt").string() }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(TextFile::read_head(path, 300, 100).has_value());
    }
    EXPECT_FALSE(fifo.blocked());
}

// A file is read no further than its lines could reach at their longest, so
// that a file of one endless line costs no more than a full one.
TEST_F(TextFileOnDisk, ReadHeadReadsNoFurtherThanTheLinesCouldReach)
{
    // Three lines of at most four bytes and their ends: 18 bytes.
    std::string const bytes = "aaaa\r\n" + std::string(100, 'b') + "\r\ncc\r\n";
    auto lines = TextFile::read_head(write("wide.txt", bytes), 3, 4);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string> { "aaaa", "bbbb" }));
    // Lines within the bound are all read, up to the last byte of the room.
    lines = TextFile::read_head(write("full.txt", "aaaa\r\nbbbb\r\ncccc\r\n"), 3, 4);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string> { "aaaa", "bbbb", "cccc" }));
}

// The head of a page file is read by the same rules as the whole file, in
// pieces, so every case above and those that straddle a piece must agree.
TEST_F(TextFileOnDisk, ReadHeadReadsLinesAsTheWholeFileDoes)
{
    std::string const piece_end(64 * 1024 - 1, 'x');
    std::vector<LinesCase> cases(std::begin(lines_cases), std::end(lines_cases));
    cases.push_back({ "CrLfAcrossPieces", piece_end + "\r\ntwo\r\n", { piece_end, "two" } });
    cases.push_back({ "EndByteAfterAPiece",
        piece_end
            + "y\x1a"
              "after",
        { piece_end + "y" } });
    cases.push_back({ "LineAcrossPieces", piece_end + "yz\r\n", { piece_end + "yz" } });
    for (const LinesCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto lines = TextFile::read_head(write("head.txt", row.bytes), 300, 1 << 20);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, row.expected);
    }
}

TEST_F(TextFileOnDisk, ReadHeadStopsAtTheLineLimitAndCutsLongLines)
{
    std::string bytes;
    for (int i = 0; i < 400; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    auto lines = TextFile::read_head(write("long.txt", bytes), 300, 100);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 300u);
    EXPECT_EQ(lines->back(), "line 299");

    // A line longer than the limit keeps its first bytes; the next line is whole.
    std::string const wide(200'000, 'w');
    lines = TextFile::read_head(write("wide.txt", wide + "\r\nnext\r\n"), 300, 1000);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string> { std::string(1000, 'w'), "next" }));

    EXPECT_FALSE(TextFile::read_head((m_dir / "missing.txt").string(), 300, 100).has_value());
    EXPECT_FALSE(TextFile::read_head(m_dir.string(), 300, 100).has_value());
}

}
