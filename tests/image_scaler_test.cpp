/*
 * Tests an image scaler that places an image, 800×600 by default, into a window of any size,
 * either filling it as far as the aspect allows (Sharp) or at a whole multiple (WholeMultiple),
 * always centred with bars left alone. Small images and expected windows are written as character
 * grids through the legend, so a failure prints as a picture. set_window_size comes before every
 * use; after it, scale, window_area, picture, to_window and to_image all follow the chosen layout.
 * The tests check which window pixels each image pixel fills, colour mixing at edges that fall
 * inside a window pixel, partial updates, exact pointer round trips, clamping outside the picture,
 * and that repeated calls allocate nothing.
 */
#include "platform/gfx/image_scaler.h"

#include "platform/gfx/bitmap.h"
#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Bitmap;
using platform::ImageScaler;
using platform::Pixel;
using platform::Point;
using platform::Rect;
using platform::ScaleFilter;

// One character a pixel. '.' is what the window held before scaling; the
// small letters are mixes of two neighbours in equal shares.
struct Legend {
    char name;
    Pixel pixel;
};
// A mix is the per-channel half: K and W give (0 + 255) / 2 = 0x7F each, and p with g gives 0xBF,
// 0x7F, 0x7F.
constexpr Legend legend[] = {
    { 'K', 0x000000 },
    { 'W', 0xFFFFFF },
    { 'R', 0xFF0000 },
    { 'g', 0x7F7F7F }, // K and W
    { 'p', 0xFF7F7F }, // R and W
    { 'q', 0xBF7F7F }, // p and g
    { '.', 0x203040 },
};

// An unknown character fails the test but still returns 0 so the picture can be finished.
Pixel pixel_of(char c)
{
    for (Legend const& entry : legend) {
        if (entry.name == c)
            return entry.pixel;
    }
    ADD_FAILURE() << "no colour for '" << c << "'";
    return 0;
}

// Any colour missing from the legend shows as '?', so an unexpected mix is visible in the drawing.
char char_of(Pixel pixel)
{
    for (Legend const& entry : legend) {
        if (entry.pixel == pixel)
            return entry.name;
    }
    return '?';
}

Bitmap picture(std::initializer_list<std::string_view> rows)
{
    // The width comes from the first row, so every row must be as long as it.
    Bitmap bitmap(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            bitmap.set_pixel(x, y, pixel_of(row[x]));
        ++y;
    }
    return bitmap;
}

// A window's pixels, filled with '.' before the scaler writes.
struct Window {
    int width;
    int height;
    std::vector<Pixel> pixels;

    Window(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w * h), pixel_of('.'))
    {
    }
    // Rows are read with a stride equal to the window width, the same stride the tests pass to
    // scale.
    std::string drawing() const
    {
        std::string out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                out += char_of(pixels[static_cast<std::size_t>(y * width + x)]);
            out += '\n';
        }
        return out;
    }
};

std::string drawing(std::initializer_list<std::string_view> rows)
{
    std::string out;
    for (std::string_view row : rows)
        out += std::string(row) + "\n";
    return out;
}

// Rects are printed as text so that a failed EXPECT_EQ shows all four sides.
std::string text(Rect r)
{
    std::ostringstream out;
    out << '{' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << '}';
    return out.str();
}

struct ScaleCase {
    const char* name;
    int window_width;
    int window_height;
    ScaleFilter filter;
    std::initializer_list<std::string_view> expected;
};

// The image is a 4×2 checkerboard.
ScaleCase const scale_cases[] = {
    { "WholeMultipleMakesBlocks", 8, 4, ScaleFilter::Sharp,
        { "KKWWKKWW", "KKWWKKWW", "WWKKWWKK", "WWKKWWKK" } },
    // At 1.5 the edges after image columns 0 and 2 and after row 0 fall inside
    // a window pixel, which takes both sides in equal shares.
    { "FractionalScaleMixesOnlyWhereImagePixelsMeet", 6, 3, ScaleFilter::Sharp,
        { "KgWKgW", "gggggg", "WgKWgK" } },
    { "WholeMultipleFilterKeepsTheImageSizeBelowTwice", 6, 3, ScaleFilter::WholeMultiple,
        { ".KWKW.", ".WKWK.", "......" } },
    { "BarsLeftAndRightAreLeftAlone", 10, 4, ScaleFilter::Sharp,
        { ".KKWWKKWW.", ".KKWWKKWW.", ".WWKKWWKK.", ".WWKKWWKK." } },
    { "PortraitBarsAboveAndBelowAreLeftAlone", 4, 6, ScaleFilter::Sharp,
        { "....", "....", "KWKW", "WKWK", "....", "...." } },
    { "SmallerWindowTakesNearestPixels", 2, 1, ScaleFilter::Sharp, { "KK" } },
};

// The table covers several cases. A 10×4 window scales by 2 to 8×4, leaving (10 − 8) / 2 = 1 bar
// column on each side. WholeMultiple in 6×3 keeps factor 1, because 8×4 would not fit, and puts
// the image at x 1, y 0. A 2×1 window takes the nearest image pixels.
class ImageScaling : public testing::TestWithParam<ScaleCase> { };

TEST_P(ImageScaling, PutsEachImagePixelWhereTheTablesSay)
{
    const ScaleCase& row = GetParam();
    Bitmap const image = picture({ "KWKW", "WKWK" });
    ImageScaler scaler(4, 2);
    scaler.set_window_size(row.window_width, row.window_height, row.filter);
    Window window(row.window_width, row.window_height);

    // The last argument is the window's row stride in pixels.
    scaler.scale(image, image.rect(), window.pixels.data(), static_cast<std::size_t>(window.width));

    EXPECT_EQ(window.drawing(), drawing(row.expected));
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(ImageScaler, ImageScaling, testing::ValuesIn(scale_cases),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(ImageScaler, AChangedRectangleRewritesOnlyTheWindowPixelsThatShowIt)
{
    Bitmap image = picture({ "KWKW", "WKWK" });
    ImageScaler scaler(4, 2);
    scaler.set_window_size(6, 3, ScaleFilter::Sharp);
    // Only image pixel 2, 0 changes, to red.
    image.set_pixel(2, 0, pixel_of('R'));
    Rect const changed { 2, 0, 3, 1 };
    // Image column 2 covers window column 3 and half of column 4; image row 0
    // covers window row 0 and half of row 1.
    EXPECT_EQ(text(scaler.window_area(changed)), text({ 3, 0, 5, 2 }));
    Window window(6, 3);

    scaler.scale(image, changed, window.pixels.data(), 6);

    // Window 3, 0 shows only red. The window pixels that straddle an edge mix with the neighbours:
    // red with W gives p, and the four-way pixel 4, 1 mixes red, W, W and K into q. Pixels outside
    // the changed area stay '.'.
    EXPECT_EQ(window.drawing(), drawing({ "...Rp.", "...pq.", "......" }));
}

TEST(ImageScaler, NativeSizeCopiesTheRectangle)
{
    Bitmap const image = picture({ "KWKW", "WKWK" });
    ImageScaler scaler(4, 2);
    scaler.set_window_size(4, 2, ScaleFilter::Sharp);
    Window window(4, 2);

    // At native size only the rectangle is copied: row 1, columns 1..2, which are K and W.
    scaler.scale(image, { 1, 1, 3, 2 }, window.pixels.data(), 4);

    EXPECT_TRUE(scaler.is_native());
    EXPECT_EQ(window.drawing(), drawing({ "....", ".KW." }));
}

// The picture's place at the desktop sizes readers have, and the pointer: an
// image pixel put on the screen reads back as itself, everywhere on the
// image (the control strip's bounds included), so a pointer held on the strip
// is never moved again.
struct LayoutCase {
    int width;
    int height;
    Rect sharp;
    Rect whole;
};

// Sharp fills one side: at 1366×768 the scale is 768/600, giving 1024 wide at left (1366 − 1024) /
// 2 = 171. WholeMultiple uses the largest factor that fits: 1 at 1366×768, so (283, 84), and 2 at
// 2560×1440, so 1600×1200 at (480, 120). Portrait 1080×1920 sharp gives height 810 at top 555.
LayoutCase const layout_cases[] = {
    { 800, 600, { 0, 0, 800, 600 }, { 0, 0, 800, 600 } },
    { 1024, 768, { 0, 0, 1024, 768 }, { 112, 84, 912, 684 } },
    { 1366, 768, { 171, 0, 1195, 768 }, { 283, 84, 1083, 684 } },
    { 1920, 1080, { 240, 0, 1680, 1080 }, { 560, 240, 1360, 840 } },
    { 2560, 1440, { 320, 0, 2240, 1440 }, { 480, 120, 2080, 1320 } },
    { 3840, 2160, { 480, 0, 3360, 2160 }, { 720, 180, 3120, 1980 } },
    { 1080, 1920, { 0, 555, 1080, 1365 }, { 140, 660, 940, 1260 } },
};

TEST(ImageScaler, PictureLiesInTheMiddleAndThePointerMapsExactlyBothWays)
{
    for (LayoutCase const& row : layout_cases) {
        for (ScaleFilter filter : { ScaleFilter::Sharp, ScaleFilter::WholeMultiple }) {
            bool const sharp = filter == ScaleFilter::Sharp;
            SCOPED_TRACE(
                std::to_string(row.width) + "x" + std::to_string(row.height) + (sharp ? " sharp" : " whole"));
            ImageScaler scaler;
            scaler.set_window_size(row.width, row.height, filter);
            EXPECT_EQ(text(scaler.picture()), text(sharp ? row.sharp : row.whole));
            int mismatches = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 800; ++x) {
                    Point const at = scaler.to_window({ x, y });
                    Point const back = scaler.to_image(at);
                    bool const inside = at.x >= scaler.picture().left && at.x < scaler.picture().right
                        && at.y >= scaler.picture().top && at.y < scaler.picture().bottom;
                    // Only the first three mismatches are reported; all of them are counted.
                    if ((back.x != x || back.y != y || !inside) && ++mismatches <= 3)
                        ADD_FAILURE() << "image " << x << "," << y << " -> window " << at.x << "," << at.y
                                      << " -> image " << back.x << "," << back.y;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(ImageScaler, WindowPixelsOutsideThePictureMapToItsNearestEdge)
{
    ImageScaler scaler;
    scaler.set_window_size(1920, 1080, ScaleFilter::Sharp);
    struct Row {
        Point window;
        Point image;
    };
    // At 1920×1080 sharp the picture spans x 240..1679 at scale 1.8, so y 540 maps to 300. Points
    // left of, right of, or below it clamp to 0, 799 and 599.
    Row const rows[] = {
        { { 0, 0 }, { 0, 0 } },
        { { 239, 540 }, { 0, 300 } },
        { { 240, 540 }, { 0, 300 } },
        { { 1679, 1079 }, { 799, 599 } },
        { { 1919, 1079 }, { 799, 599 } },
        { { -5, 2000 }, { 0, 599 } },
    };
    for (Row const& row : rows) {
        Point const got = scaler.to_image(row.window);
        EXPECT_EQ(got.x, row.image.x) << row.window.x << "," << row.window.y;
        EXPECT_EQ(got.y, row.image.y) << row.window.x << "," << row.window.y;
    }
}

TEST(ImageScaler, ScalingAndLayingOutTheSameSizeAgainAllocateNothing)
{
    Bitmap const image(800, 600, 0x123456);
    ImageScaler scaler;
    scaler.set_window_size(1366, 768, ScaleFilter::Sharp);
    std::vector<Pixel> window(1366 * 768);
    // The count starts after the window vector exists, so only the scaler's own allocations are
    // measured.
    std::size_t const before = test::allocation_count();

    scaler.scale(image, image.rect(), window.data(), 1366);
    // A second, partial scale and a repeated layout at the same size must reuse what the first
    // call set up.
    scaler.scale(image, { 85, 552, 440, 575 }, window.data(), 1366);
    scaler.set_window_size(1366, 768, ScaleFilter::Sharp);

    EXPECT_EQ(test::allocation_count() - before, 0u);
}

}
