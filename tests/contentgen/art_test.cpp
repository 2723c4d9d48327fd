#include "art.h"
#include "art_illustrations.h"

#include "content/atlas_regions.h"
#include "content/data_files.h"
#include "content/image_slots.h"
#include "content/screen_layout.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/bmp.h"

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

using content::Slot;
using content::SlotPicture;

// Every file the program loads, with its cells as the program cuts them, and
// the splash picture; the looks of every cell differ but for the cursor's,
// where a mask serves two pictures.
struct Drawn {
    SlotPicture picture;
    bool looks_differ;
};

std::vector<Drawn> every_drawn_file()
{
    std::vector<Drawn> files;
    for (std::size_t slot = 0; slot < content::slot_pictures.size(); ++slot) {
        auto const id = static_cast<Slot>(slot);
        if (content::loads_own_file(id))
            files.push_back({ content::slot_pictures[slot], id != Slot::Cursor });
    }
    files.push_back({ { content::SplashFile, content::ScreenSize, content::ScreenSize, 1 }, true });
    return files;
}

TEST_F(ScreenArt, EverySlotHasItsSizeAndItsLooksDiffer)
{
    for (Drawn const& drawn : every_drawn_file()) {
        SlotPicture const& slot = drawn.picture;
        SCOPED_TRACE(slot.file);
        ASSERT_TRUE(fs::exists(path(slot.file)));
        Bitmap const picture = load(slot.file);
        EXPECT_EQ(picture.width(), slot.size.width);
        EXPECT_EQ(picture.height(), slot.size.height);
        EXPECT_EQ((slot.size.width / slot.cell.width) * (slot.size.height / slot.cell.height), slot.cells);
        // Every look can be told from every other one.
        for (int a = 0; a < slot.cells && drawn.looks_differ; ++a) {
            for (int b = a + 1; b < slot.cells; ++b) {
                Rect const ra = content::cell_in(slot, a);
                Rect const rb = content::cell_in(slot, b);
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
    for (SlotPicture const& slot : content::slot_pictures) {
        SCOPED_TRACE(slot.file);
        ASSERT_TRUE(fs::exists(path(slot.file)));
        Bitmap const picture = load(slot.file);
        EXPECT_EQ(picture.width(), slot.size.width);
        EXPECT_EQ(picture.height(), slot.size.height);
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
    Slot strip;
    Slot background;
    Rect place; // where the program draws the strip's cells
};

// Every control the program draws over a background, in the place it draws
// it; the third group's header is drawn stretched and has no row.
std::vector<IdleCell> idle_cells()
{
    std::vector<IdleCell> cells;
    for (int g = 0; g < 2; ++g)
        cells.push_back(
            { content::menu_group(g).header, Slot::MenuBackground, content::menu_group(g).header_place });
    cells.push_back({ Slot::HelpButton, Slot::MenuBackground, content::HelpButtonPlace });
    cells.push_back({ Slot::AuthorsExitButtons, Slot::MenuBackground, content::AuthorsExitPlace });
    for (content::MenuGroupPlaces const& group : content::menu_groups)
        cells.push_back({ group.list, Slot::MenuBackground, group.list_place });
    for (content::MenuGroupPlaces const& group : content::menu_groups) {
        for (int i = 0; i < group.item_count; ++i)
            cells.push_back({ content::slot_after(group.first_item, i), Slot::MenuBackground,
                content::menu_item_place(group, i) });
    }
    cells.push_back({ Slot::ToMainButton, Slot::ChapterBackground, content::ToMainPlace });
    cells.push_back({ Slot::ExitButton, Slot::ChapterBackground, content::ChapterExitPlace });
    cells.push_back({ Slot::ListArrows, Slot::ChapterBackground, content::ListArrowsPlace });
    cells.push_back({ Slot::PageArrows, Slot::ChapterBackground, content::PageArrowsPlace });
    cells.push_back({ Slot::ToolButtons, Slot::ChapterBackground, content::ToolButtonsPlace });
    cells.push_back({ Slot::AtlasBack, Slot::AtlasBackground, content::AtlasBackPlace });
    return cells;
}

TEST_F(ScreenArt, IdleCellsAreWhatTheBackgroundShows)
{
    std::vector<IdleCell> const cells = idle_cells();
    EXPECT_EQ(cells.size(), 26u);
    for (IdleCell const& idle : cells) {
        SCOPED_TRACE(content::slot_file(idle.strip));
        Bitmap const strip = load(content::slot_file(idle.strip));
        Bitmap const background = load(content::slot_file(idle.background));
        Rect const cell = content::cell_in(content::slot_picture(idle.strip), 0);
        ASSERT_EQ(cell.width(), idle.place.width());
        ASSERT_EQ(cell.height(), idle.place.height());
        EXPECT_EQ(differing_pixels(strip, cell, background, idle.place.left, idle.place.top), 0);
    }
}

TEST_F(ScreenArt, RowsAndStripButtonsSitOnTheirBackdrops)
{
    // The sub-topic rows lie on the list band of the chapter screen.
    Bitmap const rows = load(content::slot_file(Slot::TopicRows));
    Bitmap const chapter = load(content::slot_file(Slot::ChapterBackground));
    Rect const band = content::TopicListBand;
    for (int look = 0; look < content::RowLooks; ++look) {
        SCOPED_TRACE(look);
        Rect const cell = content::cell_in(content::slot_picture(Slot::TopicRows), look);
        EXPECT_EQ(rows.pixel(cell.left, cell.bottom - 1), chapter.pixel(band.left, 300));
        EXPECT_EQ(rows.pixel(cell.right - 1, cell.top), chapter.pixel(band.right - 1, 300));
    }
    // The strip buttons lie on the backdrop of the picture and video views.
    Pixel const backdrop = load(content::slot_file(Slot::Backdrop)).pixel(5, 5);
    for (Slot slot : { Slot::StripBack, Slot::StripPlay, Slot::StripPause, Slot::StripStop,
             Slot::StripStepBack, Slot::StripStepForward }) {
        SCOPED_TRACE(content::slot_file(slot));
        Bitmap const strip = load(content::slot_file(slot));
        for (int k = 0; k < content::slot_picture(slot).cells; ++k) {
            Rect const cell = content::cell_in(content::slot_picture(slot), k);
            EXPECT_EQ(strip.pixel(cell.left, cell.top), backdrop);
            EXPECT_EQ(strip.pixel(cell.right - 1, cell.bottom - 1), backdrop);
        }
    }
}

TEST_F(ScreenArt, StatusAndDescriptionBandsAreDarkAndCalm)
{
    struct Band {
        std::string_view file;
        Rect rect;
    };
    for (Band const& band : { Band { content::slot_file(Slot::MenuBackground), content::MenuStatusBand },
             Band { content::slot_file(Slot::ChapterBackground), content::ChapterStatusBand },
             Band { content::slot_file(Slot::AtlasBackground), { 150, 500, 750, 580 } } }) {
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
    // The search line and the rows are written on an opaque background of
    // the overlay's own paper; the overlay must be that colour where they go.
    Bitmap const overlay = load(content::slot_file(Slot::IndexPanel));
    Rect const place = content::IndexPanelPlace;
    std::vector<int> tops { content::IndexSearchLineTop };
    for (int i = 0; i < content::IndexVisibleRows; ++i)
        tops.push_back(content::IndexRowsTop + content::IndexRowPitch * i);
    for (int top : tops) {
        SCOPED_TRACE(top);
        for (int y = top; y < top + 13; ++y)
            for (int x = content::IndexTextLeft; x < 170; ++x)
                ASSERT_EQ(overlay.pixel(x - place.left, y - place.top), content::IndexPaper) << x << "," << y;
    }
}

TEST_F(ScreenArt, CursorMasksMatchTheirPictures)
{
    Bitmap const sheet = load(content::slot_file(Slot::Cursor));
    int const width = content::slot_picture(Slot::Cursor).cell.width;
    int const height = content::slot_picture(Slot::Cursor).cell.height;
    platform::Point const hot = content::CursorHotSpot;
    for (int column = 0; column < content::CursorShapes; ++column) {
        SCOPED_TRACE(column);
        int shape = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = width * column; x < width * column + width; ++x) {
                Pixel const mask = sheet.pixel(x, y + height);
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
        EXPECT_EQ(sheet.pixel(width * column + hot.x, height + hot.y), platform::black_pixel);
        for (int y = 0; y < hot.y; ++y)
            for (int x = width * column; x < width * column + width; ++x)
                EXPECT_EQ(sheet.pixel(x, height + y), platform::white_pixel);
    }
}

TEST_F(ScreenArt, EveryAtlasRegionLightsUp)
{
    Bitmap const plain = load(content::slot_file(Slot::AtlasBackground));
    Bitmap const lit = load(content::slot_file(Slot::AtlasFigure));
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
    for (std::size_t i = 0; i < content::small_region_pictures.size(); ++i) {
        Rect const screen = content::atlas_regions[content::last_hand_region + 1 + i].place;
        Rect const corner = content::small_region_pictures[i];
        SCOPED_TRACE(corner.left);
        EXPECT_GT(differing_pixels(plain, screen, lit, corner.left, corner.top), 0);
    }
}

// The pictures content/media.txt lists: each file and the subject after it.
struct ListedPicture {
    std::string file;
    std::string subject;
};

std::vector<ListedPicture> listed_pictures()
{
    std::ifstream media(std::string(VELMORA_SOURCE_DIR) + "/content/media.txt");
    std::vector<ListedPicture> pictures;
    std::string line;
    while (std::getline(media, line)) {
        if (line.empty() || line[0] != 'B')
            continue;
        std::istringstream fields(line.substr(1));
        ListedPicture picture;
        fields >> picture.file;
        std::getline(fields, picture.subject);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

bool overlap(const contentgen::art::Box& a, const contentgen::art::Box& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Every label and note of a picture can be read: it lies on the paper above
// the caption, clear of the key and of every other label.
TEST(Illustrations, LabelsStayClearOfEachOtherAndOfTheKey)
{
    auto const pictures = listed_pictures();
    ASSERT_GE(pictures.size(), 20u);
    for (auto const& [file, subject] : pictures) {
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
    auto const listed = listed_pictures();
    std::set<std::uint64_t> distinct;
    int pictures = 0;
    for (auto const& [file, subject] : listed) {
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
