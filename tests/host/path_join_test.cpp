/*
 * Checks the path helpers on Shift-JIS text, where the second byte of a double-byte character can
 * have the backslash's code, so a 0x5C byte is a separator only when it is not such a trail byte.
 * Testing for a final backslash, joining a folder and a name, and finding the last backslash all
 * rest on that rule. Joining must also refuse any result that would not fit.
 */
#include "path_join.h"

#include <gtest/gtest.h>

#include <string>

// 表 is 0x95 0x5C in code page 932: its trail byte is the backslash's code.
TEST(PathJoin, EndsWithBackslashKnowsDoubleByteCharacters) {
    struct Case {
        const char* text;
        bool ends;
    } cases[] = {
        {"", false},
        {"\\", true},
        {"C:\\Games", false},
        {"C:\\Games\\", true},
        {"C:\\\x95\x5C", false},          // folder named 表
        {"C:\\\x95\x5C\\", true},         // 表 then a real backslash
        {"C:\\\x83\x5C\x83\x67", false},  // ソト
        {"C:\\\xB1\\", true},             // half-width katakana are single bytes
        {"C:\\\x95", false},              // cut after a lead byte
    };
    // The last case ends on a lead byte with no trail byte, and it must still count as not ending
    // with a backslash.
    for (const Case& c : cases) EXPECT_EQ(EndsWithBackslash(c.text), c.ends) << c.text;
}

TEST(PathJoin, InsertsASeparatorOnlyWhenNeeded) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"C:\\Games", "game.exe", "C:\\Games\\game.exe"},
        {"C:\\Games\\", "game.exe", "C:\\Games\\game.exe"},
        {"C:\\\x95\x5C", "game.exe", "C:\\\x95\x5C\\game.exe"},
        {"C:\\\x95\x5C\\", "game.exe", "C:\\\x95\x5C\\game.exe"},
        {"C:\\Games", "", "C:\\Games\\"},
        {"", "setting.exe", "setting.exe"},
    };
    for (const Case& c : cases) {
        char dest[64];
        ASSERT_TRUE(JoinPath(dest, sizeof dest, c.folder, c.name));
        EXPECT_STREQ(dest, c.joined);
    }
}

// dest holds 11 characters and the terminator. "C:\ab" (5), the separator (1) and "d.exe" (5) make
// 11, so the join fits. One more folder letter needs 13 bytes, so the join is refused and dest is
// left empty.
TEST(PathJoin, RefusesAPathThatWouldBeCut) {
    char dest[12];
    EXPECT_TRUE(JoinPath(dest, sizeof dest, "C:\\ab", "d.exe"));  // 11 characters fit
    EXPECT_STREQ(dest, "C:\\ab\\d.exe");
    EXPECT_FALSE(JoinPath(dest, sizeof dest, "C:\\abc", "d.exe"));
    EXPECT_STREQ(dest, "");
    std::string longFolder(1023, 'a');
    char field[1024];
    // 1023 folder bytes, a separator and 12 name bytes cannot fit in 1024 bytes.
    EXPECT_FALSE(JoinPath(field, sizeof field, longFolder.c_str(), "launchar.dat"));
}

TEST(PathJoin, FindLastBackslashSkipsTrailBytes) {
    const char* text = "C:\\a\\\x95\x5C";
    // Offset 4 is the real backslash after "a". The final 0x5C is the trail of 0x95, so the search
    // skips it.
    EXPECT_EQ(FindLastBackslash(text), text + 4);
    EXPECT_EQ(FindLastBackslash("noslash"), nullptr);
}
