#pragma once

// The body atlas: the region under the pointer (and the previous frame's,
// to redraw when it changes), the back button's look and the descriptions.
// Owned by the atlas (extras/atlas.cpp); loading reads the descriptions.

#include "content/capacities.h"
#include "content/looks.h"
#include "extras/atlas.h"

#include <array>
#include <string>

struct AtlasState {
    AtlasTarget AtlasHit;
    AtlasTarget AtlasHitPrev;
    content::Look AtlasBackState { content::Look::Idle };
    std::array<std::array<std::string, content::AtlasDescriptionLines>, content::AtlasFileCount> AtlasInfo;
};
