/*
 * Checks LinearRamp, which rises from 0 to a target over a duration measured on an injected
 * millisecond clock and then holds the target. It also checks that Stopwatch counts with
 * SteadyMilliseconds.
 */
#include "core/linear_ramp.h"

#include <gtest/gtest.h>

namespace {
// A global fake clock lets each test set the time the ramp reads.
uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }
}  // namespace

TEST(LinearRamp, RisesFromZeroToTheTargetOverTheDurationAndStays) {
    fakeNow = 0xFFFFFF00;  // the clock wraps during the ramp
    // Duration 1000 ms, target 200: the value is elapsed × 200 / 1000, truncated. So 4 ms gives 0,
    // 5 ms gives 1, 999 ms gives 199, and 1000 ms gives 200 and done.
    LinearRamp ramp(1000.0f, 200.0f, FakeClock);
    EXPECT_FALSE(ramp.done);
    const struct {
        uint32_t elapsed;
        int32_t value;
        bool done;
    } steps[] = {{0, 0, false},     {4, 0, false},     {5, 1, false},    {500, 100, false},
                 {999, 199, false}, {1000, 200, true}, {5000, 200, true}};
    for (const auto& s : steps) {
        fakeNow = 0xFFFFFF00 + s.elapsed;
        EXPECT_EQ(s.value, ramp.Value()) << s.elapsed;
        EXPECT_EQ(s.done, ramp.done) << s.elapsed;
    }
}

TEST(LinearRamp, AZeroTargetOrDurationIsDoneAtOnce) {
    fakeNow = 10;
    LinearRamp noTarget(1000.0f, 0.0f, FakeClock);
    EXPECT_EQ(0, noTarget.Value());
    EXPECT_TRUE(noTarget.done);
    LinearRamp noDuration(0.0f, 50.0f, FakeClock);
    EXPECT_EQ(0, noDuration.Value());
    EXPECT_TRUE(noDuration.done);
}

TEST(LinearRamp, TheDefaultStopwatchCountsMilliseconds) {
    const uint32_t before = SteadyMilliseconds();
    Stopwatch watch(SteadyMilliseconds);
    // The stopwatch starts after before is taken, so its elapsed time can be no larger.
    EXPECT_LE(watch.Elapsed(), SteadyMilliseconds() - before);
}
