// When the front surface may be shown next: once per refresh of the display
// the window is on, and by the new display's rate as soon as that changes.

#include "platform/services/present_pacing.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentPacing, PresentsOncePerRefreshOfTheDisplay)
{
    struct Case {
        const char* name;
        int hertz;
        double interval_ms;
    };
    const Case cases[] = {
        { "60 Hz", 60, 1000.0 / 60 },
        { "144 Hz", 144, 1000.0 / 144 },
        { "30 Hz", 30, 1000.0 / 30 },
        { "a display that does not tell", 0, 1000.0 / 60 },
        { "a nonsensical rate", -75, 1000.0 / 60 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        platform::PresentPacing pacing;
        pacing.set_refresh_rate(row.hertz);
        EXPECT_DOUBLE_EQ(pacing.interval_ms(), row.interval_ms);
        pacing.presented(500, 5);
        EXPECT_DOUBLE_EQ(pacing.due_ms(), 500 + row.interval_ms);
    }
}

// The window moved to a display of another rate (or the display's mode
// changed): the present already due follows the new rate, not the old one.
TEST(PresentPacing, ANewDisplayRateTakesEffectAtOnce)
{
    platform::PresentPacing pacing;
    pacing.set_refresh_rate(60);
    pacing.presented(1000, 5);
    pacing.set_refresh_rate(144);
    EXPECT_DOUBLE_EQ(pacing.due_ms(), 1000 + 1000.0 / 144);
    pacing.set_refresh_rate(50);
    EXPECT_DOUBLE_EQ(pacing.due_ms(), 1020);
}

TEST(PresentPacing, APresentALittleLateKeepsTheCadence)
{
    struct Case {
        const char* name;
        double late_by_ms;
        double next_due_ms;
    };
    // Due at 1020 (50 Hz, last present at 1000); late by less than 5 ms counts as on time.
    const Case cases[] = {
        { "on time", 0, 1040 },
        { "a little early", -0.5, 1040 },
        { "a wake-up late", 3, 1040 },
        { "much later", 12, 1052 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        platform::PresentPacing pacing;
        pacing.set_refresh_rate(50);
        pacing.presented(1000, 5);
        pacing.presented(1020 + row.late_by_ms, 5);
        EXPECT_DOUBLE_EQ(pacing.due_ms(), row.next_due_ms);
    }
}

}
