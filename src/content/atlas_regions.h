#pragma once

// The body atlas's regions: where each lies on the drawing and the chapter
// page it opens. The program's atlas, the content generator's atlas pictures
// and the validation of the pack all take them from here.

#include "platform/geometry.h"

#include <array>

namespace content {

struct AtlasRegion {
    platform::Rect place; // left, top, right, bottom; a point is in it strictly inside all four
    int chapter;
    int topic;
};

inline constexpr std::array<AtlasRegion, 51> atlas_regions = { {
    { { 244, 117, 293, 143 }, 15, 0 },
    { { 244, 143, 293, 157 }, 3, 0 },
    { { 244, 157, 293, 169 }, 15, 1 },
    { { 244, 169, 293, 182 }, 15, 3 },
    { { 235, 182, 302, 222 }, 2, 5 },
    { { 244, 222, 295, 263 }, 15, 11 },
    { { 227, 263, 310, 303 }, 5, 0 },
    { { 208, 303, 269, 362 }, 15, 5 },
    { { 269, 303, 330, 362 }, 15, 5 },
    { { 206, 362, 240, 378 }, 6, 2 },
    { { 298, 362, 332, 378 }, 6, 2 },
    { { 189, 378, 230, 436 }, 6, 0 },
    { { 308, 378, 349, 436 }, 6, 0 },
    { { 181, 436, 218, 468 }, 6, 0 },
    { { 320, 436, 357, 468 }, 6, 0 },
    { { 214, 177, 235, 208 }, 2, 2 },
    { { 302, 177, 323, 208 }, 2, 2 },
    { { 186, 182, 214, 205 }, 6, 2 },
    { { 323, 182, 351, 205 }, 6, 2 },
    { { 140, 181, 186, 205 }, 2, 1 },
    { { 351, 181, 397, 205 }, 2, 1 },
    { { 104, 184, 140, 215 }, 6, 2 },
    { { 397, 184, 433, 215 }, 6, 2 },
    { { 584, 120, 634, 163 }, 15, 8 },
    { { 588, 163, 630, 178 }, 15, 10 },
    { { 605, 178, 614, 257 }, 15, 7 },
    { { 565, 257, 653, 304 }, 5, 0 },
    { { 579, 178, 605, 230 }, 4, 3 },
    { { 614, 178, 640, 230 }, 4, 3 },
    { { 583, 230, 605, 257 }, 15, 11 },
    { { 614, 230, 636, 257 }, 15, 11 },
    { { 558, 179, 579, 209 }, 2, 2 },
    { { 640, 179, 661, 209 }, 2, 2 },
    { { 530, 181, 558, 208 }, 6, 2 },
    { { 661, 181, 689, 208 }, 6, 2 },
    { { 483, 182, 530, 209 }, 2, 1 },
    { { 689, 182, 736, 209 }, 2, 1 },
    { { 445, 188, 483, 219 }, 6, 2 },
    { { 736, 188, 774, 219 }, 6, 2 },
    { { 545, 304, 606, 359 }, 15, 9 },
    { { 610, 304, 671, 359 }, 15, 9 },
    { { 545, 359, 581, 375 }, 6, 2 },
    { { 635, 359, 671, 375 }, 6, 2 },
    { { 532, 375, 571, 446 }, 6, 0 },
    { { 645, 375, 684, 446 }, 6, 0 },
    { { 519, 446, 560, 465 }, 6, 0 },
    { { 656, 446, 697, 465 }, 6, 0 },
    { { 263, 143, 275, 158 }, 15, 2 },
    { { 268, 195, 290, 222 }, 2, 6 },
    { { 603, 159, 615, 180 }, 15, 7 },
    { { 601, 257, 619, 290 }, 15, 7 },
} };

// Regions 0 to 46 lie on the hand drawn over the body; 47 to 50 are small
// places of their own with their lit pictures side by side.
inline constexpr int last_hand_region = 46;

// Where the lit pictures of regions 47 to 50 lie in the top-left corner of
// the lit atlas drawing, in region order.
inline constexpr std::array<platform::Rect, 4> small_region_pictures = { {
    { 0, 0, 12, 15 },
    { 12, 0, 34, 27 },
    { 34, 0, 46, 21 },
    { 46, 0, 64, 33 },
} };

}
