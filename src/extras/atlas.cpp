// The body atlas: 51 regions of a drawing of the body light up under the
// cursor with their description, and a click opens the page that treats them.

#include "extras/atlas.h"

#include "app/form1.h"
#include "content/atlas_regions.h"
#include "content/page_files.h"
#include "content/screen_layout.h"
#include "platform/encoding/text_file.h"
#include "platform/gfx/raster.h"

#include <array>
#include <string_view>

namespace {

using content::atlas_regions;
using content::last_hand_region;
using content::Look;
using content::Slot;

bool on_back_arrow(int x, int y)
{
    return x < 77 && 77 - x < 2 * (y - 460) && 77 - x < 2 * (530 - y);
}

}

void TForm1::AtlasRecalc(FrameInput Kind)
{
    int const x = MouseX;
    int const y = MouseY;
    HitFound = false;
    AtlasTarget target;
    for (int n = 0; n < static_cast<int>(atlas_regions.size()); ++n) {
        const content::AtlasRegion& region = atlas_regions[n];
        if (!region.place.holds_strictly(x, y))
            continue;
        if (n <= last_hand_region)
            CursorColumn += 2;
        if (Kind == FrameInput::Click) {
            NeedsRedraw = true;
            NextScene = region.chapter;
            LinkAction = LinkKind::Page;
            LinkTarget = content::page_file_name(region.chapter, region.topic);
            CurTopic = region.topic;
            LinkLine = 0;
        }
        HitFound = true;
        target.region = n;
    }
    if (on_back_arrow(x, y)) {
        if (Kind == FrameInput::Click) {
            NeedsRedraw = true;
            AtlasBackState = Look::Pressed;
            NextScene = ReturnScene;
        } else {
            AtlasBackState = Look::Lit;
        }
        target = { .region = std::nullopt, .back_arrow = true };
        HitFound = true;
    }
    AtlasHit = target;
    if (!target.back_arrow && AtlasBackState != Look::Idle) {
        AtlasBackState = content::faded(AtlasBackState);
        NeedsRedraw = true;
    }
    if (AtlasHitPrev != AtlasHit)
        NeedsRedraw = true;
    AtlasHitPrev = AtlasHit;
}

void TForm1::AtlasBuild()
{
    if (!NeedsRedraw) {
        EraseCursor();
        DrawCursor();
        return;
    }
    const platform::Bitmap& atlas = slot_image(Slot::AtlasBackground);
    Blit(Slot::AtlasBackground, 0, 0, atlas.width(), atlas.height(), 0, 0, atlas.width(), atlas.height());
    if (AtlasHit.region) {
        int const n = *AtlasHit.region;
        platform::Rect const place = atlas_regions[n].place;
        Slot const lit = Slot::AtlasFigure;
        if (n <= last_hand_region) {
            Blit(lit, place.left, place.top, place.right, place.bottom, place.left, place.top, place.right,
                place.bottom);
        } else {
            platform::Rect const source = content::small_region_pictures[n - last_hand_region - 1];
            Blit(lit, place.left, place.top, place.right, place.bottom, source.left, source.top, source.right,
                source.bottom);
        }
        const platform::GlyphFont& font = *Image1.canvas().font;
        for (int i = 0; i < AtlasDescriptionLines; ++i) {
            const std::string& line = AtlasInfo[n][i];
            Text3D(Image1, 450 - font.text_width(line) / 2, 505 + 15 * i, line, 0xFFFFFF, 780);
        }
    }
    if (AtlasBackState != Look::Idle) {
        Look const shown = LeftDown ? Look::Pressed : AtlasBackState;
        blit_cell(Slot::AtlasBack, content::AtlasBackPlace, content::look_number(shown));
    }
    DrawCursor();
}
