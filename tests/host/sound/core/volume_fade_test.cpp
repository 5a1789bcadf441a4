/*
 * Checks VolumeFade, which moves a volume in a straight line from one value to another over a
 * duration on an injected clock and then holds the target. Done reports whether the target has
 * been reached.
 */
#include "core/volume_fade.h"

#include <gtest/gtest.h>

namespace {
// A global clock lets each case start at 100000 ms and step forward.
uint32_t now = 0;
uint32_t TestClock() { return now; }
}  // namespace

TEST(VolumeFade, MovesInAStraightLineAndStaysAtTheTarget) {
    const struct {
        int32_t from, to;
        uint32_t duration, at;
        int32_t expected;
        bool done;
    } cases[] = {
        {0, -10000, 2000, 0, 0, false},
        {0, -10000, 2000, 500, -2500, false},
        {0, -10000, 2000, 2000, -10000, true},
        {0, -10000, 2000, 9000, -10000, true},
        {-10000, 0, 1000, 250, -7500, false},
        {-3000, -1000, 1000, 500, -2000, false},
        {-500, -500, 1000, 100, -500, true},
        // No duration: at the target at once.
        {0, -4000, 0, 0, -4000, true},
        // Values outside the range of a volume are clamped first.
        {800, -20000, 1000, 500, -5000, false},
    };
    // 0 to -10000 over 2000 ms gives -2500 at 500 ms. In the last case, 800 and -20000 are first
    // clamped to 0 and -10000, so the halfway point is -5000.
    for (const auto& c : cases) {
        now = 100000;
        VolumeFade fade(c.from, c.to, c.duration, TestClock);
        now += c.at;
        EXPECT_EQ(c.expected, fade.Volume()) << c.from << " to " << c.to << " at " << c.at;
        EXPECT_EQ(c.done, fade.Done()) << c.from << " to " << c.to << " at " << c.at;
    }
}
