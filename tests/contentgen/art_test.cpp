#include "art.h"
#include "art_illustrations.h"

#include "content/atlas_regions.h"
#include "content/image_slots.h"

#include "platform/bitmap.h"
#include "platform/bmp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::Pixel;
using platform::Rect;

// What cairo and fontconfig keep for the run is released at its end, so that
// the leak checker sees only what was really lost.
class DrawingCaches : public testing::Environment {
public:
    void TearDown() override { contentgen::release_drawing_caches(); }
};
testing::Environment* const drawing_caches = testing::AddGlobalTestEnvironment(new DrawingCaches);

// The whole screen art, drawn once for the suite (twice: the second run
// shows that drawing is repeatable).
class ScreenArt : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = fs::temp_directory_path() / ("velmora-art-" + std::to_string(static_cast<long>(getpid())));
        fs::remove_all(s_folder);
        fs::create_directories(s_folder / "first");
        fs::create_directories(s_folder / "second");
        contentgen::write_screen_art((s_folder / "first").string() + "/");
        contentgen::write_screen_art((s_folder / "second").string() + "/");
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(s_folder, ignored);
    }

    static fs::path path(std::string_view file) { return s_folder / "first" / file; }
    static Bitmap load(std::string_view file) { return platform::load_bmp(path(file).string()); }

    static fs::path s_folder;
};

fs::path ScreenArt::s_folder;

std::vector<std::uint8_t> read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Pixels of `area` of `a` that differ from those of `b` at `b_at`.
int differing_pixels(const Bitmap& a, Rect area, const Bitmap& b, int bx, int by)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += a.pixel(x, y) != b.pixel(bx + x - area.left, by + y - area.top) ? 1 : 0;
    return count;
}

int luminance(Pixel p)
{
    return (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
}

struct Slot {
    std::string_view file;
    int width;
    int height;
    int cell_width;
    int cell_height;
    int cells;
    bool looks_differ { true };
};

// Every file the program loads, with its cells as the program cuts them.
constexpr std::array<Slot, 45> slots { {
    { "Cursor.bmp", 120, 70, 30, 35, 8, false }, // a mask serves two pictures
    { "s0.bmp", 800, 600, 800, 600, 1 },
    { "s1.bmp", 800, 600, 800, 600, 1 },
    { "panel2.bmp", 188, 351, 188, 351, 1 },
    { "button.bmp", 175, 405, 175, 45, 9 },
    { "atlas.bmp", 800, 600, 800, 600, 1 },
    { "aback.bmp", 80, 270, 80, 90, 3 },
    { "tomain.bmp", 150, 150, 150, 50, 3 },
    { "exit.bmp", 150, 150, 150, 50, 3 },
    { "ud.bmp", 378, 74, 42, 74, 9 },
    { "lr.bmp", 71, 369, 71, 41, 9 },
    { "back.bmp", 120, 40, 40, 40, 3 },
    { "play.bmp", 120, 40, 40, 40, 3 },
    { "pause.bmp", 120, 40, 40, 40, 3 },
    { "stop.bmp", 120, 40, 40, 40, 3 },
    { "bckgrnd.bmp", 556, 409, 556, 409, 1 },
    { "fr.bmp", 120, 40, 40, 40, 3 },
    { "ff.bmp", 120, 40, 40, 40, 3 },
    { "but3.bmp", 122, 287, 122, 41, 7 },
    { "index.bmp", 176, 341, 176, 341, 1 },
    { "s0b1.bmp", 237, 180, 237, 60, 3 },
    { "s0b2.bmp", 237, 180, 237, 60, 3 },
    { "s0b3.bmp", 237, 171, 237, 57, 3 },
    { "s0b4.bmp", 208, 144, 208, 48, 3 },
    { "s0b56.bmp", 295, 215, 295, 43, 5 },
    { "list1.bmp", 2170, 298, 217, 298, 10 },
    { "list2.bmp", 2190, 172, 219, 172, 10 },
    { "list3.bmp", 2130, 88, 213, 88, 10 },
    { "1_1.bmp", 211, 126, 211, 42, 3 },
    { "1_2.bmp", 211, 126, 211, 42, 3 },
    { "1_3.bmp", 211, 126, 211, 42, 3 },
    { "1_4.bmp", 211, 126, 211, 42, 3 },
    { "1_5.bmp", 211, 126, 211, 42, 3 },
    { "1_6.bmp", 211, 126, 211, 42, 3 },
    { "1_7.bmp", 211, 126, 211, 42, 3 },
    { "2_1.bmp", 211, 126, 211, 42, 3 },
    { "2_2.bmp", 211, 126, 211, 42, 3 },
    { "2_3.bmp", 211, 126, 211, 42, 3 },
    { "2_4.bmp", 211, 126, 211, 42, 3 },
    { "3_1.bmp", 211, 126, 211, 42, 3 },
    { "3_2.bmp", 211, 126, 211, 42, 3 },
    { "atlas2.bmp", 800, 600, 800, 600, 1 },
    { "Yes.bmp", 85, 102, 85, 51, 2 },
    { "No.bmp", 85, 98, 85, 49, 2 },
    { "load.bmp", 800, 600, 800, 600, 1 },
} };

Rect cell_rect(const Slot& slot, int k)
{
    int const columns = slot.width / slot.cell_width;
    int const x = (k % columns) * slot.cell_width;
    int const y = (k / columns) * slot.cell_height;
    return { x, y, x + slot.cell_width, y + slot.cell_height };
}

TEST_F(ScreenArt, EverySlotHasItsSizeAndItsLooksDiffer)
{
    for (Slot const& slot : slots) {
        SCOPED_TRACE(slot.file);
        ASSERT_TRUE(fs::exists(path(slot.file)));
        Bitmap const picture = load(slot.file);
        EXPECT_EQ(picture.width(), slot.width);
        EXPECT_EQ(picture.height(), slot.height);
        EXPECT_EQ((slot.width / slot.cell_width) * (slot.height / slot.cell_height), slot.cells);
        // Every look can be told from every other one.
        for (int a = 0; a < slot.cells && slot.looks_differ; ++a) {
            for (int b = a + 1; b < slot.cells; ++b) {
                Rect const ra = cell_rect(slot, a);
                Rect const rb = cell_rect(slot, b);
                EXPECT_GT(differing_pixels(picture, ra, picture, rb.left, rb.top), 0)
                    << "cells " << a << " and " << b;
            }
        }
    }
}

// The program loads its slots by the table it shares with the generator: every
// slot file is drawn, at the size the program's screens cut it by.
TEST_F(ScreenArt, TheSharedSlotTableMatchesTheDrawnArt)
{
    for (std::size_t slot = 0; slot < content::slot_sizes.size(); ++slot) {
        SCOPED_TRACE(content::slot_files[slot]);
        ASSERT_TRUE(fs::exists(path(content::slot_files[slot])));
        Bitmap const picture = load(content::slot_files[slot]);
        EXPECT_EQ(picture.width(), content::slot_sizes[slot].width);
        EXPECT_EQ(picture.height(), content::slot_sizes[slot].height);
    }
}

TEST_F(ScreenArt, DrawingTwiceGivesTheSameBytes)
{
    for (auto const& entry : fs::directory_iterator(s_folder / "first")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(read_bytes(entry.path()), read_bytes(s_folder / "second" / entry.path().filename()));
    }
}

// Cell 0 of a strip shows the control as the background shows it, so that
// the program can draw any look over the background without a seam.
struct IdleCell {
    std::string_view strip;
    std::string_view background;
    Rect cell; // cell 0 in the strip
    int screen_x; // where it lies on the background
    int screen_y;
};

constexpr std::array<IdleCell, 26> idle_cells { {
    { "s0b1.bmp", "s0.bmp", { 0, 0, 237, 60 }, 62, 176 },
    { "s0b2.bmp", "s0.bmp", { 0, 0, 237, 60 }, 303, 223 },
    { "s0b4.bmp", "s0.bmp", { 0, 0, 208, 48 }, 551, 450 },
    { "s0b56.bmp", "s0.bmp", { 0, 0, 295, 43 }, 485, 530 },
    { "list1.bmp", "s0.bmp", { 0, 0, 217, 298 }, 73, 236 },
    { "list2.bmp", "s0.bmp", { 0, 0, 219, 172 }, 316, 284 },
    { "list3.bmp", "s0.bmp", { 0, 0, 213, 88 }, 561, 329 },
    { "1_1.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 236 },
    { "1_2.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 278 },
    { "1_3.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 320 },
    { "1_4.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 362 },
    { "1_5.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 404 },
    { "1_6.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 446 },
    { "1_7.bmp", "s0.bmp", { 0, 0, 211, 42 }, 75, 488 },
    { "2_1.bmp", "s0.bmp", { 0, 0, 211, 42 }, 318, 285 },
    { "2_2.bmp", "s0.bmp", { 0, 0, 211, 42 }, 318, 327 },
    { "2_3.bmp", "s0.bmp", { 0, 0, 211, 42 }, 318, 369 },
    { "2_4.bmp", "s0.bmp", { 0, 0, 211, 42 }, 318, 411 },
    { "3_1.bmp", "s0.bmp", { 0, 0, 211, 42 }, 562, 329 },
    { "3_2.bmp", "s0.bmp", { 0, 0, 211, 42 }, 562, 372 },
    { "tomain.bmp", "s1.bmp", { 0, 0, 150, 50 }, 250, 2 },
    { "exit.bmp", "s1.bmp", { 0, 0, 150, 50 }, 400, 2 },
    { "ud.bmp", "s1.bmp", { 0, 0, 42, 74 }, 12, 479 },
    { "lr.bmp", "s1.bmp", { 0, 0, 71, 41 }, 679, 558 },
    { "but3.bmp", "s1.bmp", { 0, 0, 122, 41 }, 50, 549 },
    { "aback.bmp", "atlas.bmp", { 0, 0, 80, 90 }, 10, 453 },
} };

TEST_F(ScreenArt, IdleCellsAreWhatTheBackgroundShows)
{
    for (IdleCell const& idle : idle_cells) {
        SCOPED_TRACE(idle.strip);
        Bitmap const strip = load(idle.strip);
        Bitmap const background = load(idle.background);
        EXPECT_EQ(differing_pixels(strip, idle.cell, background, idle.screen_x, idle.screen_y), 0);
    }
}

TEST_F(ScreenArt, RowsAndStripButtonsSitOnTheirBackdrops)
{
    // The sub-topic rows lie on the list band of the chapter screen.
    Bitmap const rows = load("button.bmp");
    Bitmap const chapter = load("s1.bmp");
    for (int look = 0; look < 9; ++look) {
        SCOPED_TRACE(look);
        EXPECT_EQ(rows.pixel(0, 45 * look + 44), chapter.pixel(5, 300));
        EXPECT_EQ(rows.pixel(174, 45 * look), chapter.pixel(179, 300));
    }
    // The strip buttons lie on the backdrop of the picture and video views.
    Pixel const backdrop = load("bckgrnd.bmp").pixel(5, 5);
    for (std::string_view file : { "back.bmp", "play.bmp", "pause.bmp", "stop.bmp", "fr.bmp", "ff.bmp" }) {
        SCOPED_TRACE(file);
        Bitmap const strip = load(file);
        for (int cell = 0; cell < 3; ++cell) {
            EXPECT_EQ(strip.pixel(40 * cell, 0), backdrop);
            EXPECT_EQ(strip.pixel(40 * cell + 39, 39), backdrop);
        }
    }
}

TEST_F(ScreenArt, StatusAndDescriptionBandsAreDarkAndCalm)
{
    struct Band {
        std::string_view file;
        Rect rect;
    };
    for (Band const& band : { Band { "s0.bmp", { 85, 552, 440, 575 } },
             Band { "s1.bmp", { 235, 565, 645, 590 } }, Band { "atlas.bmp", { 150, 500, 750, 580 } } }) {
        SCOPED_TRACE(band.file);
        Bitmap const picture = load(band.file);
        int darkest = 255;
        int lightest = 0;
        for (int y = band.rect.top; y < band.rect.bottom; ++y) {
            for (int x = band.rect.left; x < band.rect.right; ++x) {
                darkest = std::min(darkest, luminance(picture.pixel(x, y)));
                lightest = std::max(lightest, luminance(picture.pixel(x, y)));
            }
        }
        EXPECT_LT(lightest, 70) << "white text must stand out";
        EXPECT_LT(lightest - darkest, 30) << "no pattern behind the text";
    }
}

TEST_F(ScreenArt, IndexTextsLieOnTheirOwnPaper)
{
    // The search line and the rows are written on an opaque RGB(236, 207,
    // 138) background; the overlay must be that colour where they go.
    Bitmap const overlay = load("index.bmp");
    Pixel const paper = platform::rgb(236, 207, 138);
    std::vector<int> tops { 136 };
    for (int i = 0; i < 15; ++i)
        tops.push_back(167 + 19 * i);
    for (int top : tops) {
        SCOPED_TRACE(top);
        for (int y = top; y < top + 13; ++y)
            for (int x = 25; x < 170; ++x)
                ASSERT_EQ(overlay.pixel(x - 5, y - 124), paper) << x << "," << y;
    }
}

TEST_F(ScreenArt, CursorMasksMatchTheirPictures)
{
    Bitmap const sheet = load("Cursor.bmp");
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        int shape = 0;
        for (int y = 0; y < 35; ++y) {
            for (int x = 30 * column; x < 30 * column + 30; ++x) {
                Pixel const mask = sheet.pixel(x, y + 35);
                ASSERT_TRUE(mask == platform::black_pixel || mask == platform::white_pixel);
                if (mask == platform::white_pixel)
                    ASSERT_EQ(sheet.pixel(x, y), platform::black_pixel)
                        << "picture shows through at " << x << "," << y;
                else
                    ++shape;
            }
        }
        EXPECT_GT(shape, 60);
        // The hot spot is the tip: in the shape, with nothing of it above.
        EXPECT_EQ(sheet.pixel(30 * column + 2, 35 + 9), platform::black_pixel);
        for (int y = 0; y < 9; ++y)
            for (int x = 30 * column; x < 30 * column + 30; ++x)
                EXPECT_EQ(sheet.pixel(x, 35 + y), platform::white_pixel);
    }
}

TEST_F(ScreenArt, EveryAtlasRegionLightsUp)
{
    Bitmap const plain = load("atlas.bmp");
    Bitmap const lit = load("atlas2.bmp");
    // The regions on the hand, as the program's atlas knows them.
    for (int number = 0; number <= content::last_hand_region; ++number) {
        SCOPED_TRACE(number);
        struct {
            Rect rect;
        } const region { content::atlas_regions[static_cast<std::size_t>(number)].place };
        int const area = region.rect.width() * region.rect.height();
        // Most of each region is body, and the body changes when lit.
        EXPECT_GT(differing_pixels(plain, region.rect, lit, region.rect.left, region.rect.top) * 2, area);
    }
    // The small regions take their lit picture from the top-left corner.
    struct Spot {
        Rect screen;
        int corner_x;
    };
    for (Spot const& spot : { Spot { { 263, 143, 275, 158 }, 0 }, Spot { { 268, 195, 290, 222 }, 12 },
             Spot { { 603, 159, 615, 180 }, 34 }, Spot { { 601, 257, 619, 290 }, 46 } }) {
        SCOPED_TRACE(spot.corner_x);
        EXPECT_GT(differing_pixels(plain, spot.screen, lit, spot.corner_x, 0), 0);
    }
}

// The picture files content/media.txt lists.
std::vector<std::string> listed_pictures()
{
    std::ifstream media(std::string(VELMORA_SOURCE_DIR) + "/content/media.txt");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(media, line)) {
        if (line.empty() || line[0] != 'B')
            continue;
        std::istringstream fields(line.substr(1));
        std::string file;
        fields >> file;
        files.push_back(file);
    }
    return files;
}

bool overlap(const contentgen::art::Box& a, const contentgen::art::Box& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Every label and note of a picture can be read: it lies on the paper above
// the caption, clear of the key and of every other label.
TEST(Illustrations, LabelsStayClearOfEachOtherAndOfTheKey)
{
    auto const files = listed_pictures();
    ASSERT_GE(files.size(), 20u);
    for (auto const& file : files) {
        SCOPED_TRACE(file);
        auto const words = contentgen::art::illustration_words(file);
        auto const key = contentgen::art::illustration_key_box(file);
        for (std::size_t i = 0; i < words.size(); ++i) {
            auto const& box = words[i].box;
            SCOPED_TRACE(words[i].text);
            EXPECT_GE(box.x, 4.0);
            EXPECT_LE(box.right(), 396.0);
            EXPECT_GE(box.y, 4.0);
            EXPECT_LE(box.bottom(), 258.0);
            if (key.w > 0) {
                EXPECT_FALSE(overlap(box, key)) << "under the key";
            }
            for (std::size_t j = i + 1; j < words.size(); ++j)
                EXPECT_FALSE(overlap(box, words[j].box)) << "over \"" << words[j].text << "\"";
        }
    }
}

TEST(Illustrations, EveryPictureOfTheMediaListIsDrawn)
{
    fs::path const folder = fs::temp_directory_path()
        / ("velmora-illustrations-" + std::to_string(static_cast<long>(getpid())));
    fs::create_directories(folder);
    std::ifstream media(std::string(VELMORA_SOURCE_DIR) + "/content/media.txt");
    ASSERT_TRUE(media.good());
    std::set<std::uint64_t> distinct;
    int pictures = 0;
    std::string line;
    while (std::getline(media, line)) {
        if (line.empty() || line[0] != 'B')
            continue;
        std::istringstream fields(line.substr(1));
        std::string file;
        fields >> file;
        std::string subject;
        std::getline(fields, subject);
        SCOPED_TRACE(file);
        contentgen::write_illustration(folder.string() + "/", file, subject);
        Bitmap const picture = platform::load_bmp((folder / file).string());
        EXPECT_EQ(picture.width(), 400);
        EXPECT_EQ(picture.height(), 300);
        // The drawing above the caption is the file's own.
        std::uint64_t drawing = 14695981039346656037u;
        for (int y = 10; y < 250; y += 3) {
            for (int x = 10; x < 390; x += 3)
                drawing = (drawing ^ picture.pixel(x, y)) * 1099511628211u;
        }
        distinct.insert(drawing);
        ++pictures;
    }
    EXPECT_GE(pictures, 20);
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(pictures)) << "two pictures share one drawing";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}
