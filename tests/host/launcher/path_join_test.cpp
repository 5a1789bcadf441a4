#include "base/path_join.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code page 1252 has no double-byte characters.
bool IsLeadByte1252(unsigned char) { return false; }

}  // namespace

// The same bytes read in both code pages. 表 is 0x95 0x5C in code page 932: its
// trail byte is the backslash's code; in 1252 the pair is "•\". é is 0xE9 in
// 1252, a lead byte in 932, so "Café\" ends with a backslash in 1252 only.
TEST(PathJoin, EndsWithBackslashFollowsTheCodePage) {
    struct Case {
        const char* text;
        bool ends932;
        bool ends1252;
    } cases[] = {
        {"", false, false},
        {"\\", true, true},
        {"C:\\Games", false, false},
        {"C:\\Games\\", true, true},
        {"C:\\\x95\x5C", false, true},           // folder named 表
        {"C:\\\x95\x5C\\", true, true},          // 表 then a real backslash
        {"C:\\\x83\x5C\x83\x67", false, false},  // ソト
        {"C:\\\xB1\\", true, true},              // half-width katakana are single bytes
        {"C:\\\x95", false, false},              // cut after a lead byte
        {"C:\\Caf\xE9\\", false, true},          // Café then a real backslash
        {"C:\\Caf\xE9", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsWithBackslash(c.text, IsLeadByte932), c.ends932) << c.text;
        EXPECT_EQ(EndsWithBackslash(c.text, IsLeadByte1252), c.ends1252) << c.text;
    }
}

TEST(PathJoin, InsertsASeparatorOnlyWhenNeeded) {
    struct Case {
        LeadByteTest page;
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {IsLeadByte932, "C:\\Games", "game.exe", "C:\\Games\\game.exe"},
        {IsLeadByte932, "C:\\Games\\", "game.exe", "C:\\Games\\game.exe"},
        {IsLeadByte932, "C:\\\x95\x5C", "game.exe", "C:\\\x95\x5C\\game.exe"},
        {IsLeadByte932, "C:\\\x95\x5C\\", "game.exe", "C:\\\x95\x5C\\game.exe"},
        {IsLeadByte932, "C:\\Games", "", "C:\\Games\\"},
        {IsLeadByte932, "", "setting.exe", "setting.exe"},
        {IsLeadByte1252, "C:\\Caf\xE9\\", "game.exe", "C:\\Caf\xE9\\game.exe"},
        {IsLeadByte1252, "C:\\Caf\xE9", "game.exe", "C:\\Caf\xE9\\game.exe"},
        {IsLeadByte1252, "C:\\\x95\x5C", "game.exe", "C:\\\x95\x5Cgame.exe"},
    };
    for (const Case& c : cases) {
        char dest[64];
        ASSERT_TRUE(JoinPath(dest, sizeof dest, c.folder, c.name, c.page));
        EXPECT_STREQ(dest, c.joined);
    }
}

TEST(PathJoin, RefusesAPathThatWouldBeCut) {
    char dest[12];
    EXPECT_TRUE(JoinPath(dest, sizeof dest, "C:\\ab", "d.exe", IsLeadByte932));  // 11 fit
    EXPECT_STREQ(dest, "C:\\ab\\d.exe");
    EXPECT_FALSE(JoinPath(dest, sizeof dest, "C:\\abc", "d.exe", IsLeadByte932));
    EXPECT_STREQ(dest, "");
    std::string longFolder(1023, 'a');
    char field[1024];
    EXPECT_FALSE(JoinPath(field, sizeof field, longFolder.c_str(), "launchar.dat", IsLeadByte932));
}

TEST(PathJoin, FindLastBackslashSkipsTrailBytes) {
    const char* text = "C:\\a\\\x95\x5C";
    EXPECT_EQ(FindLastBackslash(text, IsLeadByte932), text + 4);
    EXPECT_EQ(FindLastBackslash(text, IsLeadByte1252), text + 6);
    EXPECT_EQ(FindLastBackslash("noslash", IsLeadByte932), nullptr);
}
