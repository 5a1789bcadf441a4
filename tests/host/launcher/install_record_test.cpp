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

// What the registry query left in a field of 8 bytes, and what the field holds
// afterwards. The platform's query hands back a string stored without its
// terminator as it is, also when it fills the field exactly.
TEST(InstallRecord, AValueThatDoesNotFitLeavesTheFieldEmpty) {
    struct Case {
        const char* name;
        std::string written;  // the bytes the query put into the field
        bool succeeded;
        bool isString;
        const char* kept;
    } cases[] = {
        {"with terminator", std::string("abc\0", 4), true, true, "abc"},
        {"without terminator", "abc", true, true, "abc"},
        {"filling the field with terminator", std::string("abcdefg\0", 8), true, true, "abcdefg"},
        {"one short of the field, without terminator", "abcdefg", true, true, "abcdefg"},
        {"filling the field without terminator", "abcdefgh", true, true, ""},
        {"embedded terminator", std::string("ab\0cd", 5), true, true, "ab"},
        {"empty", "", true, true, ""},
        {"too long for the field (more data)", "abcdefgh", false, true, ""},
        {"not a string", std::string("\x41\x41\x41\x41", 4), true, false, ""},
    };
    for (const Case& c : cases) {
        char field[8];
        std::memset(field, 'x', sizeof field);
        std::memcpy(field, c.written.data(), c.written.size());
        KeepValueIfItFits(field, sizeof field, {c.succeeded, c.isString, c.written.size()});
        EXPECT_STREQ(field, c.kept) << c.name;
    }
}
