/*
 * Checks PanForX, which maps an x position within an extent linearly onto pans from -10000 to
 * 10000 and clamps it there.
 */
#include "core/pan_position.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PanPosition, MapsTheExtentOntoThePanRange) {
    const struct {
        float x;
        int32_t pan;
    } cases[] = {
        {-320.0f, -10000}, {-1000.0f, -10000}, {0.0f, 0},   {320.0f, 10000}, {5000.0f, 10000},
        {160.0f, 5000},    {-160.0f, -5000},   {0.016f, 0}, {100.0f, 3125},
    };
    for (const auto& c : cases) {
        // The expected pans fit an extent of -320 to 320. For example, 100 gives 100 / 320 × 10000
        // = 3125, and 0.016 gives 0.5, which becomes 0.
        EXPECT_EQ(c.pan, PanForX(c.x, kDefaultPanExtentMin, kDefaultPanExtentMax)) << c.x;
    }
}

TEST(PanPosition, UnusableInputsGiveAPanInRange) {
    // NaN lands on the centre, and infinity on the right edge.
    EXPECT_EQ(0, PanForX(std::numeric_limits<float>::quiet_NaN(), -320.0f, 320.0f));
    EXPECT_EQ(10000, PanForX(std::numeric_limits<float>::infinity(), -320.0f, 320.0f));
    // An empty extent puts every x on one side or, exactly on it, the centre.
    EXPECT_EQ(10000, PanForX(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(-10000, PanForX(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(0, PanForX(0.0f, 0.0f, 0.0f));
}
