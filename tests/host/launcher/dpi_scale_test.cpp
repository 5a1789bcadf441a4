/*
 * ScaleToDpi gives pixels times dpi over 96, rounded half away from zero: 1 at 144 is 1.5, giving
 * 2, and -1 gives -2; a dpi of 0 or -5 leaves pixels unchanged.
 */
#include "base/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScale, NearestPixelHalvesAwayFromZero) {
    struct Case {
        std::int64_t pixels;
        int dpi;
        std::int64_t expected;
    } cases[] = {
        {470, 96, 470}, {470, 144, 705}, {470, 192, 940},      {1, 144, 2},
        {-1, 144, -2},  {2, 120, 3},     {-60, 144, -90},      {62, 120, 78},
        {468, 0, 468},  {468, -5, 468},  {32767, 480, 163835}, {0, 192, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleToDpi(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
    }
}

}  // namespace
