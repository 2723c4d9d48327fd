// Text data replaced by what is no plain file (a FIFO, a link to a device
// whose bytes never end) or grown far past anything the program keeps: the
// index, an atlas description and a page. Each is read at once, and no
// further than what the program keeps of it.

#include "support/allocation_counter.h"
#include "support/form_fixture.h"
#include "support/special_files.h"

#include "extras/atlas.h"
#include "extras/index_search.h"
#include "reader/page_layout.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using test::FormFixture;

enum class Damage {
    Fifo, // a FIFO: a plain open waits for a writer
    Endless, // a link to /dev/zero: bytes without end and without a line end
    Huge, // a regular file of 64 MiB of zero bytes: one endless line
};

constexpr std::uint64_t huge_bytes = std::uint64_t(64) << 20;

class DamagedData : public FormFixture {
protected:
    // Puts the damage in the text folder's file `name`; a FIFO is kept in `fifo`.
    void damage(const std::string& name, Damage kind)
    {
        std::string const path = test::data_folder() + "text/" + name;
        written_pages.push_back(name);
        switch (kind) {
        case Damage::Fifo:
            fifo = std::make_unique<test::Fifo>(path);
            break;
        case Damage::Endless:
            test::link_to_endless_file(path);
            break;
        case Damage::Huge:
            test::make_sparse_file(path, huge_bytes);
            break;
        }
    }
    // Whether a reader waited on the FIFO; its watch ends here, so that it
    // is asked once the form has read what it reads.
    bool reader_waited() { return fifo && fifo->blocked(); }
    // The next row of a table starts on a fresh form and undamaged data.
    void next_row()
    {
        fifo.reset();
        TearDown();
        written_pages.clear();
        SetUp();
    }

    std::unique_ptr<test::Fifo> fifo;
};

struct DamageCase {
    const char* name;
    Damage kind;
};

DamageCase const damage_cases[] = {
    { "Fifo", Damage::Fifo },
    { "LinkToDevZero", Damage::Endless },
    { "SixtyFourMegabytesWithoutALineEnd", Damage::Huge },
};

TEST_F(DamagedData, TheIndexFileIsReadNoFurtherThanItsEntriesReach)
{
    for (const DamageCase& row : damage_cases) {
        SCOPED_TRACE(row.name);
        damage("Search.hl", row.kind);
        form->TextDir = test::data_folder() + "text/";
        test::reset_largest_allocation();
        form->LoadIndexFile();
        EXPECT_LT(test::largest_allocation(), std::size_t(1) << 20);
        EXPECT_FALSE(reader_waited());
        if (row.kind == Damage::Huge) {
            // One line, cut where an index line ends at the most.
            ASSERT_EQ(form->IndexCount, 1);
            EXPECT_EQ(form->IndexEntries[0].Keyword, std::string(MaxIndexLineBytes, '\0'));
        } else {
            EXPECT_EQ(form->IndexCount, 0);
        }
        next_row();
    }
}

TEST_F(DamagedData, AnAtlasDescriptionIsReadNoFurtherThanItsLinesReach)
{
    for (const DamageCase& row : damage_cases) {
        SCOPED_TRACE(row.name);
        damage("atlas0.inf", row.kind);
        form->TextDir = test::data_folder() + "text/";
        test::reset_largest_allocation();
        form->LoadAtlasInfo();
        EXPECT_LT(test::largest_allocation(), std::size_t(1) << 20);
        EXPECT_FALSE(reader_waited());
        std::size_t const shown = row.kind == Damage::Huge ? MaxAtlasLineBytes : 0;
        EXPECT_EQ(form->AtlasInfo[0][0], std::string(shown, '\0'));
        EXPECT_EQ(form->AtlasInfo[0][1], "");
        next_row();
    }
}

// The chapter opens on its first page as with a missing page file, and the
// loop goes on to the next frame.
TEST_F(DamagedData, APageFileOpensAtOnce)
{
    for (const DamageCase& row : damage_cases) {
        SCOPED_TRACE(row.name);
        damage("s3b0.txt", row.kind);
        load();
        enter(3);
        int const ticks = form->SceneTicks;
        tick_at(400, 300);
        EXPECT_EQ(form->SceneTicks, ticks + 1);
        // Asked last: the watch on a FIFO ends here.
        EXPECT_FALSE(reader_waited());
        EXPECT_EQ(form->CurScene, 3);
        EXPECT_EQ(form->ViewMode, View::Page);
        if (row.kind == Damage::Huge) {
            EXPECT_EQ(form->LastLine, 0);
            EXPECT_EQ(form->PageLines[0], std::string(MaxPageLineBytes, '\0'));
        } else {
            EXPECT_EQ(form->PageLines[0], "");
        }
        next_row();
    }
}

}
