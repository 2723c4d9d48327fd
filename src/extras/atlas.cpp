// The body atlas: 51 regions of a drawing of the body light up under the
// cursor with their description, and a click opens the page that treats them.

#include "extras/atlas.h"

#include "app/form1.h"
#include "platform/raster.h"
#include "platform/text_file.h"

#include <array>
#include <string_view>

namespace {

struct AtlasRegion {
    int left, right, top, bottom; // exclusive bounds
    std::string_view page;
    int scene;
    int topic;
};

constexpr std::array<AtlasRegion, 51> Regions = { {
    { 244, 293, 117, 143, "s15b0.txt", 15, 0 },
    { 244, 293, 143, 157, "s3b0.txt", 3, 0 },
    { 244, 293, 157, 169, "s15b1.txt", 15, 1 },
    { 244, 293, 169, 182, "s15b3.txt", 15, 3 },
    { 235, 302, 182, 222, "s2b5.txt", 2, 5 },
    { 244, 295, 222, 263, "s15b11.txt", 15, 11 },
    { 227, 310, 263, 303, "s5b0.txt", 5, 0 },
    { 208, 269, 303, 362, "s15b5.txt", 15, 5 },
    { 269, 330, 303, 362, "s15b5.txt", 15, 5 },
    { 206, 240, 362, 378, "s6b2.txt", 6, 2 },
    { 298, 332, 362, 378, "s6b2.txt", 6, 2 },
    { 189, 230, 378, 436, "s6b0.txt", 6, 0 },
    { 308, 349, 378, 436, "s6b0.txt", 6, 0 },
    { 181, 218, 436, 468, "s6b0.txt", 6, 0 },
    { 320, 357, 436, 468, "s6b0.txt", 6, 0 },
    { 214, 235, 177, 208, "s2b2.txt", 2, 2 },
    { 302, 323, 177, 208, "s2b2.txt", 2, 2 },
    { 186, 214, 182, 205, "s6b2.txt", 6, 2 },
    { 323, 351, 182, 205, "s6b2.txt", 6, 2 },
    { 140, 186, 181, 205, "s2b1.txt", 2, 1 },
    { 351, 397, 181, 205, "s2b1.txt", 2, 1 },
    { 104, 140, 184, 215, "s6b2.txt", 6, 2 },
    { 397, 433, 184, 215, "s6b2.txt", 6, 2 },
    { 584, 634, 120, 163, "s15b8.txt", 15, 8 },
    { 588, 630, 163, 178, "s15b10.txt", 15, 10 },
    { 605, 614, 178, 257, "s15b7.txt", 15, 7 },
    { 565, 653, 257, 304, "s5b0.txt", 5, 0 },
    { 579, 605, 178, 230, "s4b3.txt", 4, 3 },
    { 614, 640, 178, 230, "s4b3.txt", 4, 3 },
    { 583, 605, 230, 257, "s15b11.txt", 15, 11 },
    { 614, 636, 230, 257, "s15b11.txt", 15, 11 },
    { 558, 579, 179, 209, "s2b2.txt", 2, 2 },
    { 640, 661, 179, 209, "s2b2.txt", 2, 2 },
    { 530, 558, 181, 208, "s6b2.txt", 6, 2 },
    { 661, 689, 181, 208, "s6b2.txt", 6, 2 },
    { 483, 530, 182, 209, "s2b1.txt", 2, 1 },
    { 689, 736, 182, 209, "s2b1.txt", 2, 1 },
    { 445, 483, 188, 219, "s6b2.txt", 6, 2 },
    { 736, 774, 188, 219, "s6b2.txt", 6, 2 },
    { 545, 606, 304, 359, "s15b9.txt", 15, 9 },
    { 610, 671, 304, 359, "s15b9.txt", 15, 9 },
    { 545, 581, 359, 375, "s6b2.txt", 6, 2 },
    { 635, 671, 359, 375, "s6b2.txt", 6, 2 },
    { 532, 571, 375, 446, "s6b0.txt", 6, 0 },
    { 645, 684, 375, 446, "s6b0.txt", 6, 0 },
    { 519, 560, 446, 465, "s6b0.txt", 6, 0 },
    { 656, 697, 446, 465, "s6b0.txt", 6, 0 },
    { 263, 275, 143, 158, "s15b2.txt", 15, 2 },
    { 268, 290, 195, 222, "s2b6.txt", 2, 6 },
    { 603, 615, 159, 180, "s15b7.txt", 15, 7 },
    { 601, 619, 257, 290, "s15b7.txt", 15, 7 },
} };

// Regions 0 to 46 show the hand; 47 to 50 have small pictures of their own.
constexpr int LastHandRegion = 46;
constexpr std::array<platform::Rect, 4> SmallPictures = { {
    { 0, 0, 12, 15 },
    { 12, 0, 34, 27 },
    { 34, 0, 46, 21 },
    { 46, 0, 64, 33 },
} };
constexpr int BackArrow = 99;

bool on_back_arrow(int x, int y) { return x < 77 && 77 - x < 2 * (y - 460) && 77 - x < 2 * (530 - y); }

}

void TForm1::AtlasRecalc(int Kind)
{
    int const x = MouseX;
    int const y = MouseY;
    HitFound = false;
    int result = NoneHit;
    for (int n = 0; n < static_cast<int>(Regions.size()); ++n) {
        const AtlasRegion& region = Regions[n];
        if (!(x > region.left && x < region.right && y > region.top && y < region.bottom))
            continue;
        if (n <= LastHandRegion)
            CursorColumn += 2;
        if (Kind == KindClick) {
            NeedsRedraw = true;
            NextScene = region.scene;
            LinkAction = 1;
            LinkTarget.assign(region.page);
            CurTopic = region.topic;
            LinkLine = 0;
        }
        HitFound = true;
        result = n;
    }
    if (on_back_arrow(x, y)) {
        if (Kind == KindClick) {
            NeedsRedraw = true;
            AtlasBackState = 2;
            NextScene = ReturnScene;
        } else {
            AtlasBackState = 1;
        }
        result = BackArrow;
        HitFound = true;
    }
    HitButton = result;
    if (result != BackArrow && AtlasBackState > 0) {
        AtlasBackState -= 1;
        NeedsRedraw = true;
    }
    if (LastHitButton != HitButton)
        NeedsRedraw = true;
    LastHitButton = HitButton;
}

std::array<std::string, AtlasDescriptionLines> read_atlas_description(platform::TextFile& file)
{
    std::array<std::string, AtlasDescriptionLines> lines;
    for (std::string& line : lines) {
        if (file.at_end())
            break;
        line = file.read_line();
    }
    return lines;
}

void TForm1::AtlasBuild()
{
    if (!NeedsRedraw) {
        EraseCursor();
        DrawCursor();
        return;
    }
    const platform::Bitmap& atlas = Images[5];
    Blit(5, 0, 0, atlas.width(), atlas.height(), 0, 0, atlas.width(), atlas.height());
    if (HitButton >= 0 && HitButton < static_cast<int>(Regions.size())) {
        const AtlasRegion& region = Regions[HitButton];
        if (HitButton <= LastHandRegion) {
            Blit(41, region.left, region.top, region.right, region.bottom, region.left, region.top, region.right,
                region.bottom);
        } else {
            platform::Rect const source = SmallPictures[HitButton - LastHandRegion - 1];
            Blit(41, region.left, region.top, region.right, region.bottom, source.left, source.top, source.right,
                source.bottom);
        }
        const platform::GlyphFont& font = *Image1.canvas().font;
        for (int i = 0; i < AtlasDescriptionLines; ++i) {
            const std::string& line = AtlasInfo[HitButton][i];
            Text3D(Image1, 450 - font.text_width(line) / 2, 505 + 15 * i, line, 0xFFFFFF, 780);
        }
    }
    if (AtlasBackState > 0) {
        int const band = LeftDown ? 2 : AtlasBackState;
        Blit(6, 10, 453, 90, 543, 0, 90 * band, 80, 90 * band + 90);
    }
    DrawCursor();
}
