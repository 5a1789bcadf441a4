#include "online/temporary_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryName, OnlyTheLaunchersOwnForm) {
    struct Case {
        const char* name;
        bool launchers;
    } cases[] = {
        {"dl1.tmp", true},
        {"dlA3F.tmp", true},
        {"dlffff.tmp", true},
        {"DL12AB.TMP", true},
        // A file of the game or the player that merely looks alike stays.
        {"dl.tmp", false},
        {"dl12345.tmp", false},
        {"dlc.tmp", true},  // c is a hexadecimal digit
        {"dlc_data.tmp", false},
        {"dlG1.tmp", false},
        {"dl12.tmp.bak", false},
        {"dl12.tm", false},
        {"xdl12.tmp", false},
        {"news.htm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLauncherTemporaryName(c.name), c.launchers) << c.name;
    }
}

}  // namespace
