#include "core/sound_timing.h"

#include <gtest/gtest.h>

TEST(SoundTiming, LengthCountsWholeBytesPerMillisecond) {
    EXPECT_EQ(1002u, LengthMs(176400, 176400));
    EXPECT_EQ(501u, LengthMs(88200, 176400));
    EXPECT_EQ(1000u, LengthMs(8000, 8000));
    EXPECT_EQ(0u, LengthMs(0, 44100));
    // Below 1000 B/s there is no whole byte per millisecond to divide by.
    EXPECT_EQ(0u, LengthMs(5000, 999));
}

TEST(SoundTiming, PositionIsInMilliseconds) {
    EXPECT_EQ(500, PositionMs(88200, 44100, 16, 2));
    EXPECT_EQ(1000, PositionMs(8000, 8000, 8, 1));
    EXPECT_EQ(22, PositionMs(1000, 11025, 16, 2));  // 22.67 truncated
    EXPECT_EQ(0, PositionMs(1000, 0, 16, 2));
    EXPECT_EQ(0, PositionMs(1000, 44100, 4, 2));
    EXPECT_EQ(0, PositionMs(1000, 44100, 16, 0));
    // 8-bit mono at 100 Hz, far into the buffer: 42.9 million seconds.
    EXPECT_EQ(2147483647, PositionMs(0xFFFFFFFF, 100, 8, 1));
    EXPECT_EQ(2147483647, PositionMs(0xFFFFFFFF, 1, 16, 1));
}
