/*
 * Checks that PlayedBytes turns successive play-cursor positions in a 1000-byte circular buffer
 * into a running count of bytes played, against a 1500-byte total.
 */
#include "stream/played_bytes.h"

#include <gtest/gtest.h>

TEST(PlayedBytes, FollowsThePlayCursorRoundTheBuffer) {
    PlayedBytes played(1000, 0);
    EXPECT_EQ(0u, played.Advance(0, false));
    EXPECT_EQ(400u, played.Advance(400, false));
    EXPECT_EQ(900u, played.Advance(900, false));
    // Round the end of the buffer.
    EXPECT_EQ(1100u, played.Advance(100, false));
    EXPECT_EQ(1100u, played.Advance(100, false));
    // A cursor outside the buffer is not taken.
    EXPECT_EQ(1100u, played.Advance(5000, false));
}

TEST(PlayedBytes, ALoopStartsAgainAndAnEndStaysAtTheEnd) {
    PlayedBytes looping(1000, 1500);
    looping.Advance(800, true);
    looping.Advance(300, true);
    // 800, then 300 adds 500 to give 1300, then 400 gives 1400. Next, 700 gives 1700, which a loop
    // turns into 200 while a single play holds at 1500.
    EXPECT_EQ(1400u, looping.Advance(400, true));
    EXPECT_EQ(200u, looping.Advance(700, true));

    PlayedBytes once(1000, 1500);
    once.Advance(800, false);
    once.Advance(300, false);
    EXPECT_EQ(1500u, once.Advance(700, false));
}
