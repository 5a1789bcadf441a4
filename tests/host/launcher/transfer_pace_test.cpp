#include "online/transport/transfer_pace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Arrival {
    std::uint32_t atMs;
    std::uint64_t bytes;
};

// The arrivals fed to a pace of 100 bytes in any 1000 ms that starts at
// startMs; the index of the arrival it refuses, or -1 when it keeps them all.
int Refused(std::uint32_t startMs, const std::vector<Arrival>& arrivals) {
    TransferPace pace({100, 1000}, startMs);
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        if (!pace.Arrived(arrivals[i].bytes, arrivals[i].atMs)) return static_cast<int>(i);
    }
    return -1;
}

// count arrivals of bytes each, stepMs apart, the first at stepMs.
std::vector<Arrival> Every(std::uint32_t stepMs, std::uint64_t bytes, int count) {
    std::vector<Arrival> arrivals;
    for (int i = 1; i <= count; ++i) arrivals.push_back({stepMs * i, bytes});
    return arrivals;
}

TEST(TransferPace, AtLeastSoManyBytesInAnyWindow) {
    struct Case {
        const char* name;
        std::uint32_t startMs;
        std::vector<Arrival> arrivals;
        int refused;
    } cases[] = {
        {"fast and steady", 0, {{100, 5000}, {200, 5000}, {300, 5000}}, -1},
        {"first bytes late but within the first window", 0, {{999, 100}, {1500, 1}}, -1},
        {"nothing in the first window", 0, {{1001, 100000}}, 0},
        {"a byte every 400 ms", 0, Every(400, 1, 4), 2},
        {"100 bytes every 900 ms", 0, Every(900, 100, 10), -1},
        {"34 bytes every 300 ms", 0, Every(300, 34, 100), -1},
        {"33 bytes every 300 ms", 0, Every(300, 33, 100), 3},
        // The window that ended just before the late arrival held only 1 byte,
        // although the one ending with it holds 1000.
        {"a gap after a trickle", 0, {{100, 99}, {900, 1}, {1950, 1000}}, 2},
        // The 100 bytes at 100 ms count until 1100 ms, not after.
        {"bytes leave the window", 0, {{100, 100}, {1050, 1}, {1200, 1}}, 2},
        {"empty reads count nothing", 0, {{500, 0}, {1001, 0}}, 1},
        // A tick count that wraps past 2^32 in the middle.
        {"clock wraps",
         0xFFFFFF00u,
         {{0xFFFFFFF0u, 100}, {0x00000300u, 100}, {0x00000600u, 1}},
         -1},
        {"clock wraps, then a gap", 0xFFFFFF00u, {{0xFFFFFFF0u, 100}, {0x00000500u, 1}}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refused(c.startMs, c.arrivals), c.refused) << c.name;
    }
}

TEST(TransferPace, TheLaunchersRuleEndsADripOfOneByteEvery4Seconds) {
    TransferPace pace(kLauncherPace, 0);
    std::uint32_t now = 0;
    while (pace.Arrived(1, now += 4000)) ASSERT_LT(now, 60000u);
    EXPECT_GT(now, 30000u);
    EXPECT_LE(now, 34000u);
}

}  // namespace
