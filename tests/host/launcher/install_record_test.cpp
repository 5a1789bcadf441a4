#include "base/install_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(InstallRecord, KeyPathIsRefusedRatherThanCut) {
    char path[256];
    ASSERT_TRUE(BuildInstallKeyPath("Demo", path, sizeof path));
    EXPECT_STREQ(path, "SOFTWARE\\velmora\\Demo");
    ASSERT_TRUE(BuildInstallKeyPath("", path, sizeof path));
    EXPECT_STREQ(path, "SOFTWARE\\velmora\\");
    std::string longName(255 - 17, 'n');
    EXPECT_TRUE(BuildInstallKeyPath(longName.c_str(), path, sizeof path));
    longName.push_back('n');
    EXPECT_FALSE(BuildInstallKeyPath(longName.c_str(), path, sizeof path));
    EXPECT_STREQ(path, "");
}

// What the registry query left in its buffer, and what a field of 8 bytes
// keeps of it: the value up to its terminator, when it fits the field as 932
// text with its terminator.
TEST(InstallRecord, AValueThatDoesNotFitLeavesTheFieldEmpty) {
    struct Case {
        const char* name;
        std::wstring written;  // the units the query put into the buffer
        bool succeeded;
        bool isString;
        const wchar_t* kept;
    } cases[] = {
        {"with terminator", std::wstring(L"abc\0", 4), true, true, L"abc"},
        {"without terminator", L"abc", true, true, L"abc"},
        {"filling the field with terminator", std::wstring(L"abcdefg\0", 8), true, true,
         L"abcdefg"},
        {"seven bytes without terminator", L"abcdefg", true, true, L"abcdefg"},
        {"eight bytes", L"abcdefgh", true, true, L""},
        {"three Japanese characters, six bytes", L"\u30B2\u30FC\u30E0", true, true,
         L"\u30B2\u30FC\u30E0"},
        {"four Japanese characters, eight bytes", L"\u30C7\u30E2\u30B2\u30E0", true, true, L""},
        {"a folder 932 cannot spell, six bytes", L"\uD55C\u00FC!", true, true, L"\uD55C\u00FC!"},
        {"embedded terminator", std::wstring(L"ab\0cd", 5), true, true, L"ab"},
        {"empty", L"", true, true, L""},
        {"too long for the buffer (more data)", L"abcdefgh", false, true, L""},
        {"not a string", std::wstring(L"\x41\x41", 2), true, false, L""},
    };
    for (const Case& c : cases) {
        std::wstring buffer = c.written + std::wstring(8, L'x');
        EXPECT_EQ(KeptValue(buffer.c_str(), {c.succeeded, c.isString, c.written.size()}, 8), c.kept)
            << c.name;
    }
}
