#pragma once

// The sub-topic list: rows 50 pixels apart in a band 351 pixels high.
constexpr int TopicScrollStep = 5;

// How far the list scrolls: row `topic_count`'s band end reaches the band's bottom.
constexpr int topic_scroll_limit(int topic_count)
{
    return topic_count * 50 - 351;
}

// The least scroll at which row `topic` (45 pixels high, its top at 123 + 50 × topic
// less the scroll) lies whole inside the list, which shows rows down to y 471.
constexpr int topic_scroll_showing(int topic)
{
    return topic * 50 + 123 + 45 - 471;
}
