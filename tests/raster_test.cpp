#include "platform/gfx/raster.h"

#include "platform/gfx/dirty_rects.h"
#include "platform/gfx/font.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Bitmap;
using platform::CopyMode;
using platform::Pixel;
using platform::Rect;

// Pictures are written one character a pixel. The eight corners of the colour
// cube keep AND and OR inside the alphabet; capital letters are further colours
// that only plain copies produce.
constexpr std::string_view cube_chars = ".bgcrmyw"; // bit 2 red, bit 1 green, bit 0 blue

Pixel pixel_of(char c)
{
    if (auto at = cube_chars.find(c); at != std::string_view::npos)
        return ((at & 4) ? 0xFF0000u : 0u) | ((at & 2) ? 0x00FF00u : 0u) | ((at & 1) ? 0x0000FFu : 0u);
    if (c >= 'A' && c <= 'Z')
        return platform::rgb(static_cast<std::uint8_t>(0x10 + 8 * (c - 'A')), 0x80, 0x40);
    ADD_FAILURE() << "no colour for '" << c << "'";
    return 0;
}

char char_of(Pixel pixel)
{
    for (char c : cube_chars) {
        if (pixel_of(c) == pixel)
            return c;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (pixel_of(c) == pixel)
            return c;
    }
    return '?';
}

Bitmap picture(std::initializer_list<std::string_view> rows)
{
    int const width = rows.size() ? static_cast<int>(rows.begin()->size()) : 0;
    Bitmap bitmap(width, static_cast<int>(rows.size()));
    int y = 0;
    for (std::string_view row : rows) {
        EXPECT_EQ(static_cast<int>(row.size()), width) << "ragged picture row " << y;
        for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x)
            bitmap.set_pixel(x, y, pixel_of(row[x]));
        ++y;
    }
    return bitmap;
}

// One line per row, so that a failing check prints both pictures as a diff.
std::string drawing(const Bitmap& bitmap)
{
    std::string out;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            out += char_of(bitmap.pixel(x, y));
        out += '\n';
    }
    return out;
}

std::string drawing(std::initializer_list<std::string_view> rows)
{
    std::string out;
    for (std::string_view row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

std::string text(Rect rect)
{
    std::ostringstream out;
    out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
    return out.str();
}

std::string text(const platform::DirtyRects& damage)
{
    std::string out;
    for (std::size_t i = 0; i < damage.size(); ++i)
        out += text(damage[i]);
    return out;
}

std::string text(const std::vector<Rect>& rects)
{
    std::string out;
    for (Rect rect : rects)
        out += text(rect);
    return out;
}

Bitmap blank(char c, int width = 8, int height = 8)
{
    return Bitmap(width, height, pixel_of(c));
}

// ---------------------------------------------------------------------------
// copy_rect

struct CopyCase {
    const char* name;
    Rect dst_rect;
    Rect src_rect;
    std::initializer_list<std::string_view> expected; // the 8x8 destination, which starts all white
};

// Sixteen distinct colours, so that every pixel tells where it came from.
Bitmap letters()
{
    return picture({
        "ABCD",
        "EFGH",
        "IJKL",
        "MNOP",
    });
}

CopyCase const copy_cases[] = {
    { "WholeSourceInside", { 2, 2, 6, 6 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwABCDww", "wwEFGHww", "wwIJKLww", "wwMNOPww", "wwwwwwww", "wwwwwwww" } },
    { "PartOfTheSourceToTheCorner", { 0, 0, 2, 2 }, { 1, 1, 3, 3 },
        { "FGwwwwww", "JKwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "ClippedAtNegativeLeftAndTop", { -2, -1, 2, 3 }, { 0, 0, 4, 4 },
        { "GHwwwwww", "KLwwwwww", "OPwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "ClippedAtRightAndBottom", { 6, 5, 10, 9 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwAB", "wwwwwwEF", "wwwwwwIJ" } },
    { "OneColumnLeftOfTheEdge", { -1, 0, 3, 1 }, { 0, 2, 4, 3 },
        { "JKLwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "WhollyRightOfTheTarget", { 8, 0, 12, 4 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "WhollyAboveAndLeftOfTheTarget", { -4, -4, 0, 0 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "SourceStartingAboveAndLeftOfTheBitmap", { 0, 0, 4, 4 }, { -1, -1, 3, 3 },
        { "wwwwwwww", "wABCwwww", "wEFGwwww", "wIJKwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "SourceRunningPastTheRightEdge", { 0, 0, 4, 2 }, { 2, 0, 6, 2 },
        { "CDwwwwww", "GHwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "SourceWhollyOutside", { 0, 0, 4, 4 }, { 4, 4, 8, 8 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "EmptyRectangles", { 3, 3, 3, 6 }, { 0, 0, 0, 3 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "InvertedRectangles", { 5, 5, 2, 2 }, { 3, 3, 0, 0 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "StretchedTwiceBothWays", { 1, 1, 5, 5 }, { 0, 0, 2, 2 },
        { "wwwwwwww", "wAABBwww", "wAABBwww", "wEEFFwww", "wEEFFwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "ShrunkToHalfTakesEverySecondPixel", { 0, 0, 2, 2 }, { 0, 0, 4, 4 },
        { "ACwwwwww", "IKwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "StretchedOneWayShrunkTheOther", { 0, 0, 8, 2 }, { 0, 0, 4, 4 },
        { "AABBCCDD", "IIJJKKLL", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "StretchedOntoTheWholeTarget", { 0, 0, 8, 8 }, { 0, 0, 4, 4 },
        { "AABBCCDD", "AABBCCDD", "EEFFGGHH", "EEFFGGHH", "IIJJKKLL", "IIJJKKLL", "MMNNOOPP", "MMNNOOPP" } },
    { "StretchedAndClippedAtNegativeCoordinates", { -2, -2, 2, 2 }, { 0, 0, 2, 2 },
        { "FFwwwwww", "FFwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "StretchedAndClippedAtRightAndBottom", { 6, 6, 14, 14 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwAA", "wwwwwwAA" } },
    { "StretchedFromASourcePartlyOutside", { 0, 0, 8, 8 }, { 2, 2, 6, 6 },
        { "KKLLwwww", "KKLLwwww", "OOPPwwww", "OOPPwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    { "StretchedFromASourceStartingAtNegativeCoordinates", { 0, 0, 6, 6 }, { -1, -1, 2, 2 },
        { "wwwwww", "wwwwww", "wwAABB", "wwAABB", "wwEEFF", "wwEEFF", "wwwwwwww", "wwwwwwww" } },
    { "StretchedWithEmptyTargetDrawsNothing", { 2, 2, 2, 8 }, { 0, 0, 4, 4 },
        { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
};

class CopyRect : public testing::TestWithParam<CopyCase> { };

TEST_P(CopyRect, CopiesOnlyTheClippedAreaAndLeavesTheSourceAlone)
{
    const CopyCase& row = GetParam();
    Bitmap const src = letters();
    std::string const src_before = drawing(src);
    Bitmap dst = blank('w');
    // Short rows in the table stand for rows padded with white.
    std::string want;
    for (std::string_view line : row.expected)
        want += std::string(line) + std::string(8 - line.size(), 'w') + "\n";

    platform::copy_rect(dst, row.dst_rect, src, row.src_rect);

    EXPECT_EQ(drawing(dst), want);
    EXPECT_EQ(drawing(src), src_before);
}

INSTANTIATE_TEST_SUITE_P(Raster, CopyRect, testing::ValuesIn(copy_cases),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// AND and OR, the two halves of every masked draw.
struct ModeCase {
    const char* name;
    CopyMode mode;
    Rect dst_rect;
    Rect src_rect;
    std::initializer_list<std::string_view> expected;
};

// Destination and source share the rows; together they meet every pair of
// channels set and clear.
Bitmap mode_target()
{
    return picture({
        "wwwwwwww",
        "yyyyyyyy",
        "cmgb.rwy",
        "........",
    });
}

Bitmap mode_source()
{
    return picture({
        "rgbycmw.",
        "cmwg.rby",
        "wwwwwwww",
        "rgbycmw.",
    });
}

ModeCase const mode_cases[] = {
    { "AndKeepsWhatBothHave", CopyMode::And, { 0, 0, 8, 4 }, { 0, 0, 8, 4 },
        { "rgbycmw.", "gryg.r.y", "cmgb.rwy", "........" } },
    { "OrAddsWhatEitherHas", CopyMode::Or, { 0, 0, 8, 4 }, { 0, 0, 8, 4 },
        { "wwwwwwww", "wwwyyywy", "wwwwwwww", "rgbycmw." } },
    { "CopyReplaces", CopyMode::Copy, { 0, 0, 8, 4 }, { 0, 0, 8, 4 },
        { "rgbycmw.", "cmwg.rby", "wwwwwwww", "rgbycmw." } },
    { "AndClippedAtNegativeLeft", CopyMode::And, { -4, 0, 4, 2 }, { 0, 0, 8, 2 },
        { "cmw.wwww", ".r.yyyyy", "cmgb.rwy", "........" } },
    { "OrClippedAtTheBottom", CopyMode::Or, { 0, 3, 8, 7 }, { 0, 0, 8, 4 },
        { "wwwwwwww", "yyyyyyyy", "cmgb.rwy", "rgbycmw." } },
    { "AndStretched", CopyMode::And, { 0, 1, 8, 2 }, { 0, 0, 4, 1 },
        { "wwwwwwww", "rrgg..yy", "cmgb.rwy", "........" } },
    { "OrStretched", CopyMode::Or, { 0, 2, 4, 4 }, { 4, 0, 6, 1 },
        { "wwwwwwww", "yyyyyyyy", "cwwm.rwy", "ccmm...." } },
};

class CopyRectMode : public testing::TestWithParam<ModeCase> { };

TEST_P(CopyRectMode, CombinesSourceAndDestination)
{
    const ModeCase& row = GetParam();
    Bitmap const src = mode_source();
    std::string const src_before = drawing(src);
    Bitmap dst = mode_target();

    platform::copy_rect(dst, row.dst_rect, src, row.src_rect, row.mode);

    EXPECT_EQ(drawing(dst), drawing(row.expected));
    EXPECT_EQ(drawing(src), src_before);
}

INSTANTIATE_TEST_SUITE_P(Raster, CopyRectMode, testing::ValuesIn(mode_cases),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(Raster, MaskThenPictureDrawsAShapeOverTheBackground)
{
    // A cursor cell: the mask is black where the shape is, the picture is black
    // everywhere else.
    Bitmap const mask = picture({
        "w..w",
        "w..w",
        "....",
    });
    Bitmap const shape = picture({
        ".rr.",
        ".rg.",
        "gggg",
    });
    Bitmap back = picture({
        "bbbbbb",
        "bcmcmb",
        "bmcmcb",
        "bbbbbb",
    });

    platform::copy_rect(back, { 1, 1, 5, 4 }, mask, { 0, 0, 4, 3 }, CopyMode::And);
    platform::copy_rect(back, { 1, 1, 5, 4 }, shape, { 0, 0, 4, 3 }, CopyMode::Or);

    EXPECT_EQ(drawing(back),
        drawing({
            "bbbbbb",
            "bcrrmb",
            "bmrgcb",
            "bggggb",
        }));
}

TEST(Raster, StretchReachesEveryColumnOfAWideTarget)
{
    // Wider than any screen the program has met so far: a display whose mode
    // cannot be switched gets the back buffer stretched over all of it.
    Bitmap const src = picture({ "rb" });
    for (int width : { 800, 4096, 4097, 6000 }) {
        SCOPED_TRACE(width);
        Bitmap dst(width, 1, pixel_of('w'));
        platform::copy_rect(dst, dst.rect(), src, src.rect());
        EXPECT_EQ(dst.pixel(0, 0), pixel_of('r'));
        EXPECT_EQ(dst.pixel((width + 1) / 2 - 1, 0), pixel_of('r'));
        EXPECT_EQ(dst.pixel((width + 1) / 2, 0), pixel_of('b'));
        EXPECT_EQ(dst.pixel(width - 1, 0), pixel_of('b'));
    }
}

struct OverlapCase {
    const char* name;
    CopyMode mode;
    Rect dst_rect;
    Rect src_rect;
    std::initializer_list<std::string_view> expected;
};

// Within one bitmap every source pixel is read before it is overwritten, as if
// the source had been copied aside first.
OverlapCase const overlap_cases[] = {
    { "CopyOneRowDown", CopyMode::Copy, { 0, 1, 4, 4 }, { 0, 0, 4, 3 }, { "ABCD", "ABCD", "EFGH", "IJKL" } },
    { "CopyOneRowUp", CopyMode::Copy, { 0, 0, 4, 3 }, { 0, 1, 4, 4 }, { "EFGH", "IJKL", "MNOP", "MNOP" } },
    { "CopyOneColumnRight", CopyMode::Copy, { 1, 0, 4, 4 }, { 0, 0, 3, 4 },
        { "AABC", "EEFG", "IIJK", "MMNO" } },
    { "CopyOneColumnLeft", CopyMode::Copy, { 0, 0, 3, 4 }, { 1, 0, 4, 4 },
        { "BCDD", "FGHH", "JKLL", "NOPP" } },
    { "CopyDiagonallyDownRight", CopyMode::Copy, { 1, 1, 4, 4 }, { 0, 0, 3, 3 },
        { "ABCD", "EABC", "IEFG", "MIJK" } },
};

TEST(Raster, CopyWithinOneBitmapReadsBeforeItWrites)
{
    for (const OverlapCase& row : overlap_cases) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = letters();
        platform::copy_rect(bitmap, row.dst_rect, bitmap, row.src_rect, row.mode);
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

TEST(Raster, MasksWithinOneBitmapReadBeforeTheyWrite)
{
    struct Row {
        const char* name;
        CopyMode mode;
        Rect dst_rect;
        Rect src_rect;
        std::initializer_list<std::string_view> expected;
    };
    // Start: "rgbw" over "cmy.": shifting a row onto itself must combine each
    // pixel with its unchanged neighbour.
    Row const rows[] = {
        { "AndOneColumnRight", CopyMode::And, { 1, 0, 4, 2 }, { 0, 0, 3, 2 }, { "r..b", "cbr." } },
        { "OrOneColumnRight", CopyMode::Or, { 1, 0, 4, 2 }, { 0, 0, 3, 2 }, { "rycw", "cwwy" } },
        { "AndOneColumnLeft", CopyMode::And, { 0, 0, 3, 2 }, { 1, 0, 4, 2 }, { "..bw", "br.." } },
        { "OrOneRowDown", CopyMode::Or, { 0, 1, 4, 2 }, { 0, 0, 4, 1 }, { "rgbw", "wwww" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = picture({ "rgbw", "cmy." });
        platform::copy_rect(bitmap, row.dst_rect, bitmap, row.src_rect, row.mode);
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

// ---------------------------------------------------------------------------
// fill_rect, draw_text, draw_line, draw_rectangle

TEST(Raster, FillRectClipsToTheBitmap)
{
    struct Row {
        const char* name;
        Rect rect;
        std::initializer_list<std::string_view> expected;
    };
    Row const rows[] = {
        { "Inside", { 1, 1, 3, 3 }, { "wwwww", "wrrww", "wrrww", "wwwww" } },
        { "NegativeCorner", { -3, -2, 2, 1 }, { "rrwww", "wwwww", "wwwww", "wwwww" } },
        { "PastRightAndBottom", { 3, 2, 9, 9 }, { "wwwww", "wwwww", "wwwrr", "wwwrr" } },
        { "Everything", { -100, -100, 100, 100 }, { "rrrrr", "rrrrr", "rrrrr", "rrrrr" } },
        { "Outside", { 5, 0, 9, 4 }, { "wwwww", "wwwww", "wwwww", "wwwww" } },
        { "Empty", { 2, 2, 2, 4 }, { "wwwww", "wwwww", "wwwww", "wwwww" } },
        { "Inverted", { 3, 3, 1, 1 }, { "wwwww", "wwwww", "wwwww", "wwwww" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = blank('w', 5, 4);
        platform::fill_rect(bitmap, row.rect, pixel_of('r'));
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

TEST(Raster, DrawTextFillsTheCellAndDrawsTheStrokes)
{
    // Glyphs three pixels wide and five tall, the stroke in column 1, rows 1 to 3;
    // a blank has no stroke.
    platform::GlyphFont const font = test::make_fake_font(3, 5);
    struct Row {
        const char* name;
        int x;
        int y;
        std::string_view text;
        std::initializer_list<std::string_view> expected;
    };
    Row const rows[] = {
        { "Inside", 1, 1, "ab",
            { "wwwwwwww", "wbbbbbbw", "wbrbbrbw", "wbrbbrbw", "wbrbbrbw", "wbbbbbbw", "wwwwwwww" } },
        { "BlankBetween", 0, 0, "a b",
            { "bbbbbbbbb", "brbbbbbrb", "brbbbbbrb", "brbbbbbrb", "bbbbbbbbb", "wwwwwwwww", "wwwwwwwww" } },
        { "ClippedAtNegativeLeftAndTop", -2, -2, "ab",
            { "bbrbwwww", "bbrbwwww", "bbbbwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
        { "ClippedAtRightAndBottom", 6, 4, "ab",
            { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwbb", "wwwwwwbr", "wwwwwwbr" } },
        { "Outside", 8, 0, "ab",
            { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
        { "EmptyText", 2, 2, "",
            { "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int const width = static_cast<int>(row.expected.begin()->size());
        Bitmap bitmap = blank('w', width, 7);
        platform::draw_text(bitmap, row.x, row.y, row.text, font, pixel_of('r'), pixel_of('b'));
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

TEST(Raster, DrawLineStopsBeforeItsEnd)
{
    struct Row {
        const char* name;
        platform::Point from;
        platform::Point to;
        int width;
        std::initializer_list<std::string_view> expected;
    };
    Row const rows[] = {
        { "Horizontal", { 1, 1 }, { 5, 1 }, 1, { "......", ".rrrr.", "......", "......", "......" } },
        { "HorizontalBackwards", { 5, 1 }, { 1, 1 }, 1,
            { "......", "..rrrr", "......", "......", "......" } },
        { "Vertical", { 2, 0 }, { 2, 4 }, 1, { "..r...", "..r...", "..r...", "..r...", "......" } },
        { "Diagonal", { 0, 0 }, { 4, 4 }, 1, { "r.....", ".r....", "..r...", "...r..", "......" } },
        { "VerticalBackwards", { 4, 4 }, { 4, 0 }, 1, { "......", "....r.", "....r.", "....r.", "....r." } },
        { "ThreePixelsWide", { 1, 2 }, { 4, 2 }, 3, { "......", "rrrrr.", "rrrrr.", "rrrrr.", "......" } },
        { "FromOutside", { -3, 2 }, { 3, 2 }, 1, { "......", "......", "rrr...", "......", "......" } },
        { "ThroughTheBitmap", { 0, -3 }, { 0, 9 }, 1, { "r.....", "r.....", "r.....", "r.....", "r....." } },
        { "AllOutside", { -3, -3 }, { 8, -3 }, 3, { "......", "......", "......", "......", "......" } },
        { "NoLength", { 2, 2 }, { 2, 2 }, 1, { "......", "......", "......", "......", "......" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = blank('.', 6, 5);
        platform::draw_line(bitmap, row.from, row.to, pixel_of('r'), row.width);
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

TEST(Raster, DrawRectangleOutlinesInsideItsRightAndBottom)
{
    struct Row {
        const char* name;
        Rect rect;
        int pen_width;
        std::initializer_list<std::string_view> expected;
    };
    Row const rows[] = {
        { "OnePixelPen", { 1, 1, 6, 5 }, 1,
            { "wwwwwww", "wrrrrrw", "wrbbbrw", "wrbbbrw", "wrrrrrw", "wwwwwww" } },
        { "ThreePixelPenCentredOnTheOutline", { 1, 1, 7, 6 }, 3,
            { "rrrrrrr", "rrrrrrr", "rrrrrrr", "rrrbbrr", "rrrrrrr", "rrrrrrr" } },
        { "ClippedAtNegativeCorner", { -2, -2, 3, 3 }, 1,
            { "bbrwwww", "bbrwwww", "rrrwwww", "wwwwwww", "wwwwwww", "wwwwwww" } },
        { "Empty", { 3, 3, 3, 5 }, 1, { "wwwwwww", "wwwwwww", "wwwwwww", "wwwwwww", "wwwwwww", "wwwwwww" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = blank('w', 7, 6);
        platform::draw_rectangle(bitmap, row.rect, pixel_of('r'), row.pen_width, pixel_of('b'));
        EXPECT_EQ(drawing(bitmap), drawing(row.expected));
    }
}

// ---------------------------------------------------------------------------
// Damage reports

TEST(Raster, OperationsReportTheClippedAreaTheyWrote)
{
    struct Row {
        const char* name;
        void (*draw)(Bitmap&);
        std::vector<Rect> expected;
    };
    static Bitmap const source = letters();
    Row const rows[] = {
        { "CopyClippedAtNegative",
            [](Bitmap& b) {
                platform::copy_rect(b, { -2, -1, 2, 3 }, source, { 0, 0, 4, 4 });
            },
            { { 0, 0, 2, 3 } } },
        { "CopyFromSourcePartlyOutside",
            [](Bitmap& b) {
                platform::copy_rect(b, { 0, 0, 4, 4 }, source, { 2, 0, 6, 4 });
            },
            { { 0, 0, 2, 4 } } },
        { "StretchClippedAtRight",
            [](Bitmap& b) {
                platform::copy_rect(b, { 6, 6, 14, 14 }, source, { 0, 0, 4, 4 });
            },
            { { 6, 6, 8, 8 } } },
        { "CopyOutside",
            [](Bitmap& b) {
                platform::copy_rect(b, { 8, 8, 12, 12 }, source, { 0, 0, 4, 4 });
            },
            {} },
        { "Fill",
            [](Bitmap& b) {
                platform::fill_rect(b, { 5, -5, 20, 2 }, 0);
            },
            { { 5, 0, 8, 2 } } },
        { "Line",
            [](Bitmap& b) {
                platform::draw_line(b, { 1, 3 }, { 5, 3 }, 0);
            },
            { { 1, 3, 5, 4 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap = blank('w');
        platform::DirtyRects damage(bitmap.rect());
        bitmap.set_damage_tracker(&damage);
        row.draw(bitmap);
        EXPECT_EQ(text(damage), text(row.expected));
    }
}

// Flip's copy: only what differs is written and reported.
TEST(Raster, CopyChangesWritesAndReportsOnlyBandsThatDiffer)
{
    struct Row {
        const char* name;
        std::vector<platform::Point> differing; // red in the source, white in the target
        Rect area;
        std::vector<Rect> expected;
    };
    Rect const whole { 0, 0, 8, 12 };
    Row const rows[] = {
        { "NothingDiffers", {}, whole, {} },
        { "OnePixel", { { 3, 5 } }, whole, { { 3, 5, 4, 6 } } },
        { "TwoPixelsOfOneRowGiveOneSpan", { { 1, 2 }, { 6, 2 } }, whole, { { 1, 2, 7, 3 } } },
        { "RowsAFewApartShareABand", { { 1, 1 }, { 5, 5 } }, whole, { { 1, 1, 6, 6 } } },
        { "RowsFarApartMakeTwoBands", { { 1, 0 }, { 5, 10 } }, whole, { { 1, 0, 2, 1 }, { 5, 10, 6, 11 } } },
        { "DifferencesOutsideTheAreaStay", { { 0, 0 }, { 4, 4 } }, { 2, 2, 8, 12 }, { { 4, 4, 5, 5 } } },
        { "EdgePixels", { { 0, 11 }, { 7, 11 } }, whole, { { 0, 11, 8, 12 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap source = blank('w', 8, 12);
        for (platform::Point p : row.differing)
            source.set_pixel(p.x, p.y, pixel_of('r'));
        Bitmap target = blank('w', 8, 12);
        platform::DirtyRects damage(target.rect());
        target.set_damage_tracker(&damage);

        platform::copy_changes(target, source, row.area);

        EXPECT_EQ(text(damage), text(row.expected));
        for (platform::Point p : row.differing) {
            bool const inside = p.x >= row.area.left && p.x < row.area.right && p.y >= row.area.top
                && p.y < row.area.bottom;
            EXPECT_EQ(char_of(target.pixel(p.x, p.y)), inside ? 'r' : 'w') << p.x << "," << p.y;
        }
    }
}

}

namespace {

TEST(CanvasSaver, GivesTheDrawingStateBackWhole)
{
    platform::Bitmap bitmap(4, 4);
    bitmap.canvas().copy_mode = platform::CopyMode::Copy;
    bitmap.canvas().brush = 0x112233;
    {
        platform::CanvasSaver const saver(bitmap);
        bitmap.canvas().copy_mode = platform::CopyMode::Or;
        bitmap.canvas().brush = 0x445566;
        bitmap.canvas().pen_width = 3;
    }
    EXPECT_EQ(bitmap.canvas().copy_mode, platform::CopyMode::Copy);
    EXPECT_EQ(bitmap.canvas().brush, 0x112233u);
    EXPECT_EQ(bitmap.canvas().pen_width, 1);
}

}
