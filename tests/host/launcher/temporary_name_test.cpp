#include "online/transport/temporary_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryName, OnlyTheLaunchersOwnForm) {
    struct Case {
        const wchar_t* name;
        bool launchers;
    } cases[] = {
        {L"dl1.tmp", true},
        {L"dlA3F.tmp", true},
        {L"dlffff.tmp", true},
        {L"DL12AB.TMP", true},
        // A file of the game or the player that merely looks alike stays.
        {L"dl.tmp", false},
        {L"dl12345.tmp", false},
        {L"dlc.tmp", true},  // c is a hexadecimal digit
        {L"dlc_data.tmp", false},
        {L"dlG1.tmp", false},
        {L"dl12.tmp.bak", false},
        {L"dl12.tm", false},
        {L"xdl12.tmp", false},
        {L"news.htm", false},
        {L"dl\uFF11.tmp", false},  // a full-width digit is no digit of the form
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLauncherTemporaryName(c.name), c.launchers) << c.name;
    }
}

}  // namespace
