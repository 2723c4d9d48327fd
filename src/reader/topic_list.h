#pragma once

// The sub-topic list: rows 50 pixels apart, the first at the band's top; the
// list shows rows down to the band's bottom (content::TopicListBand).

#include "content/screen_layout.h"

constexpr int TopicScrollStep = 5;
// A row's picture is 45 pixels high.
constexpr int TopicRowHeight = 45;
// The lowest y a row shows (the band's last pixel row).
constexpr int TopicListLastY = content::TopicListBand.bottom - 1;

// How far the list scrolls: row `topic_count`'s band end reaches the band's bottom.
// (The list band is 350 pixels high; the bound keeps one pixel more of scroll.)
constexpr int topic_scroll_limit(int topic_count)
{
    return topic_count * content::TopicRowPitch - (content::TopicListBand.height() + 1);
}

// The least scroll at which row `topic` (its top at TopicRowsTop + 50 × topic
// less the scroll) lies whole inside the list.
constexpr int topic_scroll_showing(int topic)
{
    return topic * content::TopicRowPitch + content::TopicRowsTop + TopicRowHeight - TopicListLastY;
}

static_assert(topic_scroll_limit(8) == 8 * 50 - 351);
static_assert(topic_scroll_showing(1) == 50 + 123 + 45 - 471);
