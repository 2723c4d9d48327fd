// Captions laid over pictures: the strokes in their colour, the raised edge
// of Text3D below and below-left of them, the clip, and nothing else touched.

#include "support/form_fixture.h"

#include "platform/gfx/raster.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Pixel;

// A background unlike black, white and red, so every pixel a caption touches shows in symbol.
constexpr Pixel Grey = 0x808080;
// The "raised, red" case passes TColor 0x0000FF and expects this Pixel, so TColor keeps red in its
// low byte.
constexpr Pixel Red = 0xFF0000;

// Cells 4 pixels wide and 6 high; every letter a stroke in column 1 from row 1
// to row 4, except '|', whose stroke lies in column 0.
platform::GlyphFont tiny_font()
{
    // Indexed by byte value. Bytes up to ' ' keep an advance of 4 but no stroke, so blanks and
    // control bytes draw nothing.
    std::array<platform::Glyph, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        platform::Glyph& glyph = glyphs[byte];
        glyph.advance = 4;
        if (byte <= ' ')
            continue;
        // A stroke in column 0 checks that no edge is drawn left of the text's first column.
        glyph.left = byte == '|' ? 0 : 1;
        glyph.top = 1;
        glyph.width = 1;
        glyph.height = 4;
        // One mask value for each pixel of the 1 by 4 stroke.
        glyph.mask.assign(4, 1);
    }
    return platform::GlyphFont(6, 4, std::move(glyphs));
}

// One character a pixel: '.' grey, 'W' white, '#' black, 'R' red, '?' anything else.
char symbol(Pixel pixel)
{
    switch (pixel) {
    case Grey:
        return '.';
    case platform::white_pixel:
        return 'W';
    case platform::black_pixel:
        return '#';
    case Red:
        return 'R';
    }
    return '?';
}

// Top row first, one string per row, so a failed comparison points to the row.
std::vector<std::string> picture(const platform::Bitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            row += symbol(bitmap.pixel(x, y));
        }
        rows.push_back(row);
    }
    return rows;
}

// lay calls Text3D for Raised and Text3D2 for Flat.
enum class Routine {
    Raised,
    Flat,
};

// Each case is laid at row 1. width is the clip width passed to the routine.
struct CaptionCase {
    const char* name;
    Routine routine;
    const char* text;
    int x;
    platform::TColor color;
    int width;
    std::vector<std::string> expected;
};

// Matches the 12 by 9 grey canvas of each case.
const std::vector<std::string> Untouched(9, "............");

const std::vector<CaptionCase>& caption_cases()
{
    // For "raised, one letter", x = 2 puts the stroke in column 4, rows 2 to 5. The black edge
    // fills column 3 for rows 3 to 6 and pixel (4, 6). The clip keeps columns x + 1 to x + width -
    // 1: with width 6, columns 3 to 7 survive. The second stroke at column 8 is cut, but its edge
    // at column 7 remains.
    static const std::vector<CaptionCase> cases = {
        { "raised, one letter", Routine::Raised, "A", 2, 0xFFFFFF, 780,
            { "............", "............", "....W.......", "...#W.......", "...#W.......", "...#W.......",
                "...##.......", "............", "............" } },
        { "raised, a stroke in the text's first column has no edge left of it", Routine::Raised, "|", 2,
            0xFFFFFF, 780,
            { "............", "............", "...W........", "...W........", "...W........", "...W........",
                "...#........", "............", "............" } },
        { "raised, two letters", Routine::Raised, "AA", 2, 0xFFFFFF, 780,
            { "............", "............", "....W...W...", "...#W..#W...", "...#W..#W...", "...#W..#W...",
                "...##..##...", "............", "............" } },
        { "raised, cut after Width - 1 pixels", Routine::Raised, "AA", 2, 0xFFFFFF, 6,
            { "............", "............", "....W.......", "...#W..#....", "...#W..#....", "...#W..#....",
                "...##..#....", "............", "............" } },
        { "raised, cut by the left edge of the target", Routine::Raised, "AA", -2, 0xFFFFFF, 780,
            { "............", "............", "W...W.......", "W..#W.......", "W..#W.......", "W..#W.......",
                "#..##.......", "............", "............" } },
        { "raised, black", Routine::Raised, "A", 2, 0x000000, 780,
            { "............", "............", "....#.......", "...##.......", "...##.......", "...##.......",
                "...##.......", "............", "............" } },
        { "raised, red", Routine::Raised, "A", 2, 0x0000FF, 780,
            { "............", "............", "....R.......", "...#R.......", "...#R.......", "...#R.......",
                "...##.......", "............", "............" } },
        { "raised, empty text", Routine::Raised, "", 2, 0xFFFFFF, 780, Untouched },
        { "raised, a blank", Routine::Raised, " ", 2, 0xFFFFFF, 780, Untouched },
        { "flat, one letter", Routine::Flat, "A", 2, 0xFFFFFF, 780,
            { "............", "............", "....W.......", "....W.......", "....W.......", "....W.......",
                "............", "............", "............" } },
        { "flat, cut after Width - 1 pixels", Routine::Flat, "AAA", 2, 0xFFFFFF, 7,
            { "............", "............", "....W...W...", "....W...W...", "....W...W...", "....W...W...",
                "............", "............", "............" } },
        { "flat, cut just before a stroke", Routine::Flat, "AAAA", 2, 0xFFFFFF, 6,
            { "............", "............", "....W.......", "....W.......", "....W.......", "....W.......",
                "............", "............", "............" } },
        { "flat, black", Routine::Flat, "A", 2, 0x000000, 780,
            { "............", "............", "....#.......", "....#.......", "....#.......", "....#.......",
                "............", "............", "............" } },
        { "flat, empty text", Routine::Flat, "", 2, 0xFFFFFF, 780, Untouched },
    };
    return cases;
}

const CaptionCase& case_named(std::string_view name)
{
    for (const CaptionCase& row : caption_cases()) {
        if (row.name == name)
            return row;
    }
    // An unknown name throws rather than comparing against nothing.
    throw std::logic_error("no caption case " + std::string(name));
}

class CaptionsTest : public test::FormFixture {
protected:
    void SetUp() override
    {
        // The fixture's SetUp runs first. FormCreate is called before the tiny font is set on
        // CaptionBitmap's canvas.
        FormFixture::SetUp();
        form->FormCreate();
        form->CaptionBitmap.canvas().font = &font;
    }

    void lay(Routine routine, platform::Bitmap& canvas, int x, int y, std::string_view text,
        platform::TColor color, int width)
    {
        if (routine == Routine::Raised)
            form->Text3D(canvas, x, y, text, color, width);
        else
            form->Text3D2(canvas, x, y, text, color, width);
    }

    // CaptionBitmap's canvas is given this font's address, so the font lives as long as the
    // fixture.
    platform::GlyphFont font { tiny_font() };
};

TEST_F(CaptionsTest, CaptionsChangeOnlyTheStrokesAndTheirEdge)
{
    for (const CaptionCase& row : caption_cases()) {
        SCOPED_TRACE(row.name);
        platform::Bitmap canvas(12, 9, Grey);
        // Set to Or beforehand, so the check below shows that the routine leaves the target in
        // Copy.
        canvas.canvas().copy_mode = platform::CopyMode::Or;
        lay(row.routine, canvas, row.x, 1, row.text, row.color, row.width);
        EXPECT_EQ(picture(canvas), row.expected);
        EXPECT_EQ(canvas.canvas().copy_mode, platform::CopyMode::Copy) << "the target is left in plain copy";
        EXPECT_EQ(form->CaptionBitmap.canvas().copy_mode, platform::CopyMode::Copy);
        // The scratch bitmap keeps its 800 by 100 size after every caption.
        EXPECT_EQ(form->CaptionBitmap.width(), 800);
        EXPECT_EQ(form->CaptionBitmap.height(), 100);
    }
}

// A caption leaves the scratch in a state that does not leak into the next one.
TEST_F(CaptionsTest, ACaptionAfterALongerOneShowsNothingOfIt)
{
    platform::Bitmap canvas(12, 9, Grey);
    // A long caption first fills more of the scratch than the short one that follows.
    form->Text3D(canvas, 2, 1, "AAAAAAAA", 0xFFFFFF, 780);
    canvas = platform::Bitmap(12, 9, Grey);
    form->Text3D(canvas, 2, 1, "A", 0xFFFFFF, 780);
    EXPECT_EQ(picture(canvas), case_named("raised, one letter").expected);
    canvas = platform::Bitmap(12, 9, Grey);
    form->Text3D2(canvas, 2, 1, "AAAAAAAA", 0xFFFFFF, 780);
    canvas = platform::Bitmap(12, 9, Grey);
    form->Text3D2(canvas, 2, 1, "A", 0xFFFFFF, 780);
    EXPECT_EQ(picture(canvas), case_named("flat, one letter").expected);
    canvas = platform::Bitmap(12, 9, Grey);
    form->Text3D2(canvas, 2, 1, "", 0xFFFFFF, 780);
    EXPECT_EQ(picture(canvas), Untouched);
}

TEST_F(CaptionsTest, ATextWiderThanTheScratchIsLaidUpToTheClipOnly)
{
    // 300 letters at an advance of 4 make 1200 pixels, wider than the 800-pixel scratch.
    std::string const text(300, 'A');
    for (Routine routine : { Routine::Raised, Routine::Flat }) {
        SCOPED_TRACE(routine == Routine::Raised ? "raised" : "flat");
        platform::Bitmap canvas(800, 20, Grey);
        int const x = 5;
        lay(routine, canvas, x, 10, text, 0xFFFFFF, 780);
        // Strokes lie at x + 2 + 4k; the clip keeps columns x + 1 .. x + 779.
        EXPECT_EQ(canvas.pixel(x + 2, 11), platform::white_pixel);
        // 783 is 5 + 2 + 4 × 194, the last stroke column before the clip ends at 784.
        EXPECT_EQ(canvas.pixel(783, 11), platform::white_pixel) << "the last stroke inside the clip";
        int changed_beyond = 0;
        int changed_above = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int col = 0; col < canvas.width(); ++col) {
                bool const changed = canvas.pixel(col, y) != Grey;
                // Outside the clip means columns up to x or from x + 780 on.
                if (col >= x + 780 || col <= x)
                    changed_beyond += changed;
                // The stroke rows run from 11 to 14 and the edge row is 15, so any change outside
                // rows 10 to 16 counts.
                if (y < 10 || y > 16)
                    changed_above += changed;
            }
        }
        EXPECT_EQ(changed_beyond, 0);
        EXPECT_EQ(changed_above, 0);
        EXPECT_EQ(form->CaptionBitmap.width(), 800);
        EXPECT_EQ(form->CaptionBitmap.height(), 100);
    }
}

}
