// A game that ends while its sounds play must end: the library does nothing
// at process exit. The test game of the game's compiler (game/exit_game.cpp)
// plays three streams and a voice and ends, in each way a game ends, many
// times over: under Wine, a library that stopped or released DirectSound at
// process exit left about one process in seven hanging for ever.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

// Runs of each way; a hang that came once in seven runs shows in 30.
constexpr int kRuns = 30;
// Time for a run to end once it has set its sounds playing, and in all.
constexpr DWORD kGoneWithinMs = 5000;

}  // namespace

TEST(GameExit, AGameThatEndsWhileItsSoundsPlayIsGoneAtOnce) {
    const std::string game = test::BuildFolder() + "\\sound_exit_game.exe";
    for (const char* way : {"exit", "ExitProcess", "thread"}) {
        SCOPED_TRACE(way);
        int gone = 0;
        for (int run = 0; run < kRuns; ++run) {
            test::Process process("\"" + game + "\" " + way, test::BuildFolder());
            ASSERT_TRUE(process.started());
            const int code = process.Wait(kGoneWithinMs);
            // 7: the game set everything playing and ended as asked.
            EXPECT_EQ(7, code) << "run " << run;
            if (code == 7) ++gone;
        }
        RecordProperty(std::string("gone_of_30_by_") + way, gone);
        std::printf("%-12s %d of %d runs gone within %lu ms\n", way, gone, kRuns,
                    static_cast<unsigned long>(kGoneWithinMs));
    }
}
