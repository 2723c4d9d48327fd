// The link markup of a page line, read once for the program and the content
// generator: what the page shows, which links it records, and how an
// incomplete or malformed markup departs from what its author meant. Every
// case is read as the program reads the CP1251 page file and as the generator
// reads the UTF-8 line it is made from, and both must agree.

#include "content/link_markup.h"
#include "content/page_files.h"
#include "platform/encoding/cp1251.h"
#include "reader/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::MarkupFault;

struct Link {
    LinkKind kind;
    std::string target;
    std::string caption;
    bool operator==(const Link&) const = default;
};

void PrintTo(const Link& link, std::ostream* out)
{
    *out << "{" << static_cast<int>(link.kind) << ", " << link.target << ", " << link.caption << "}";
}

struct Case {
    std::string name;
    std::string line; // UTF-8
    std::string shown;
    std::vector<Link> links; // those recorded
    MarkupFault fault; // the line's first
    int max_links = content::LinksPerPage;
};

std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::vector<Case> cases()
{
    using enum MarkupFault;
    std::vector<Case> rows = {
        { "plain text", "Просто текст", "Просто текст", {}, None },
        { "one link at the start", "_b_ris1.bmp_рис. 1_ и далее", "рис. 1 и далее",
            { { LinkKind::Picture, "ris1.bmp", "рис. 1" } }, None },
        { "two links in order", "См. _B_a.bmp_А_ и _V_b.avi_Б_.", "См. А и Б.",
            { { LinkKind::Picture, "a.bmp", "А" }, { LinkKind::Video, "b.avi", "Б" } }, None },
        { "one-character fields", "_v_a.avi_b_", "b", { { LinkKind::Video, "a.avi", "b" } }, None },
        // The letter is checked against the media list, not here.
        { "unknown letter", "_X_file.txt_текст_ дальше", "текст дальше",
            { { LinkKind::None, "file.txt", "текст" } }, None },
        { "Cyrillic letter", "_В_ris.bmp_рис_", "рис", { { LinkKind::None, "ris.bmp", "рис" } }, None },
        // Incomplete: the page shows what it read of the caption and the line ends.
        { "underscore at the end", "снизу _", "снизу ", {}, NoLetter },
        { "letter at the end", "снизу _B", "снизу ", {}, NoUnderscoreAfterLetter },
        { "ends after the letter's underscore", "_B_", "", {}, TargetNotClosed },
        { "ends in the target", "Начало _B_ris.bmp", "Начало ", {}, TargetNotClosed },
        { "ends after the target", "_B_a.bmp_", "", {}, CaptionNotClosed },
        { "ends in the caption", "См. _B_a.bmp_рис", "См. рис", {}, CaptionNotClosed },
        { "complete link then incomplete", "a _B_x.bmp_y_ b _V_z", "a y b ",
            { { LinkKind::Picture, "x.bmp", "y" } }, TargetNotClosed },
        // Malformed but closed: the page records a link its author did not write.
        { "no underscore after the letter", "_Bris01.bmp_рис_", "рис",
            { { LinkKind::Picture, "is01.bmp", "рис" } }, NoUnderscoreAfterLetter },
        { "no letter", "__x_y_z_ хвост", "z хвост", { { LinkKind::None, "_y", "z" } }, NoLetter },
        { "empty target", "_B__рисунок_", "", {}, EmptyTarget },
        { "empty target then more", "_B__x_подпись_ конец", "подпись конец",
            { { LinkKind::Picture, "_x", "подпись" } }, EmptyTarget },
        { "empty caption", "_B_ris01.bmp__ хвост", "_ хвост", {}, EmptyCaption },
        { "empty caption closed later", "_B_a.bmp___ b", "_ b", { { LinkKind::Picture, "a.bmp", "_" } },
            EmptyCaption },
        { "reading goes on after a fault", "_B_a.bmp_А_ _B__x_ _B_c.bmp_В_", "А  BВ",
            { { LinkKind::Picture, "a.bmp", "А" }, { LinkKind::Picture, "_x", " " },
                { LinkKind::None, "bmp", "В" } },
            EmptyTarget },
        // A marker inside a caption closes it; what follows is read afresh.
        { "markup inside a caption", "_B_a.bmp_см. _V_b.avi_ролик__", "см. Vролик",
            { { LinkKind::Picture, "a.bmp", "см. " }, { LinkKind::Picture, "avi", "ролик" } },
            NoUnderscoreAfterLetter },
        // Links past the limit show their captions only.
        { "past the limit", "_B_p.bmp_aa_ _B_p.bmp_bb_", "aa bb", { { LinkKind::Picture, "p.bmp", "aa" } },
            None, 1 },
    };
    Case many { "a hundred and one links", repeat("_B_p.bmp_x_ ", 101), repeat("x ", 101), {}, None };
    many.links.assign(content::LinksPerPage, { LinkKind::Picture, "p.bmp", "x" });
    rows.push_back(many);
    return rows;
}

// What the program makes of the line's CP1251 form, back in UTF-8.
struct Reading {
    std::string shown;
    std::vector<Link> links;
    MarkupFault fault { MarkupFault::None };
};

// Keeps the line's first fault.
void note_fault(
    MarkupFault& first, std::string_view line, std::size_t open, const content::MarkupRead& markup)
{
    if (first == MarkupFault::None)
        first = content::markup_fault(line, open, markup);
}

Reading program_reading(const Case& row)
{
    std::string const line = platform::utf8_to_cp1251(row.line);
    Reading reading;
    std::string shown;
    scan_page_line(
        line, nullptr, shown,
        [&](const LinkMarkup& link) {
            reading.links.push_back(
                { link.kind, platform::cp1251_to_utf8(link.target), platform::cp1251_to_utf8(link.caption) });
        },
        row.max_links);
    reading.shown = platform::cp1251_to_utf8(shown);
    content::scan_link_markup(
        line, [](std::string_view) {},
        [&](std::size_t open, const content::MarkupRead& markup) {
            note_fault(reading.fault, line, open, markup);
        });
    return reading;
}

// What the generator makes of the UTF-8 line, read character by character.
Reading generator_reading(const Case& row)
{
    auto const next = [](std::string_view text, std::size_t pos) {
        platform::next_utf8_character(text, pos);
        return pos;
    };
    Reading reading;
    content::scan_link_markup(
        row.line, [&](std::string_view text) { reading.shown += text; },
        [&](std::size_t open, const content::MarkupRead& markup) {
            reading.shown += markup.caption;
            note_fault(reading.fault, row.line, open, markup);
            if (!markup.closed || static_cast<int>(reading.links.size()) == row.max_links)
                return;
            reading.links.push_back({ link_kind(content::markup_kind(markup.letter)),
                std::string(markup.target), std::string(markup.caption) });
        },
        next);
    return reading;
}

TEST(LinkMarkup, ShownTextLinksAndFaults)
{
    for (const Case& row : cases()) {
        SCOPED_TRACE(row.name);
        for (auto const& [reader, reading] : { std::pair { "program", program_reading(row) },
                 std::pair { "generator", generator_reading(row) } }) {
            SCOPED_TRACE(reader);
            EXPECT_EQ(reading.shown, row.shown);
            EXPECT_EQ(reading.links, row.links);
            EXPECT_EQ(reading.fault, row.fault);
        }
    }
}

TEST(LinkMarkup, AMarkerNeverHidesInAnotherCharacter)
{
    // A byte that starts a two-byte character right before "_": the "_" still opens the markup.
    std::string const line = "\xD0_B_a.bmp_c_";
    std::size_t pos = 0;
    EXPECT_FALSE(platform::next_utf8_character(line, pos).has_value());
    EXPECT_EQ(pos, 1u);
    auto const read = content::read_markup(line, 1, [](std::string_view text, std::size_t at) {
        platform::next_utf8_character(text, at);
        return at;
    });
    EXPECT_TRUE(read.closed);
    EXPECT_EQ(read.target, "a.bmp");
    EXPECT_EQ(read.caption, "c");
}

}
