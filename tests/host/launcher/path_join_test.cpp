#include "base/path_join.h"

#include <gtest/gtest.h>

#include <string>

// Paths are UTF-16. 表 is 0x95 0x5C in code page 932, and its trail byte is
// the backslash's code: decoded, it is U+8868, no separator, so one is
// inserted after it. A folder that no single code page can spell is a path
// like any other.
TEST(PathJoin, InsertsASeparatorOnlyWhenNeeded) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* joined;
    } cases[] = {
        {L"C:\\Games", L"game.exe", L"C:\\Games\\game.exe"},
        {L"C:\\Games\\", L"game.exe", L"C:\\Games\\game.exe"},
        {L"C:\\\u8868", L"game.exe", L"C:\\\u8868\\game.exe"},  // 表
        {L"C:\\\u8868\\", L"game.exe", L"C:\\\u8868\\game.exe"},
        {L"C:\\\uD55C\uAD6D\uC5B4\u00FC", L"game.exe", L"C:\\\uD55C\uAD6D\uC5B4\u00FC\\game.exe"},
        {L"C:\\Caf\u00E9\\", L"game.exe", L"C:\\Caf\u00E9\\game.exe"},
        {L"C:\\Games", L"", L"C:\\Games\\"},
        {L"", L"setting.exe", L"setting.exe"},
    };
    for (const Case& c : cases) {
        std::wstring dest;
        ASSERT_TRUE(JoinPath(dest, 64, c.folder, c.name));
        EXPECT_EQ(dest, c.joined);
        EXPECT_TRUE(EndsWithBackslash(std::wstring(c.folder) + L"\\"));
    }
    EXPECT_FALSE(EndsWithBackslash(L""));
    EXPECT_FALSE(EndsWithBackslash(L"C:\\\u8868"));
}

// A field of size bytes holds size - 1 bytes of 932 text: Japanese
// characters take two, half-width katakana one, and a character that 932
// cannot spell two.
TEST(PathJoin, RefusesAPathThatWouldBeCut) {
    std::wstring dest = L"old";
    EXPECT_TRUE(JoinPath(dest, 12, L"C:\\ab", L"d.exe"));  // 11 bytes fit
    EXPECT_EQ(dest, L"C:\\ab\\d.exe");
    EXPECT_FALSE(JoinPath(dest, 12, L"C:\\abc", L"d.exe"));
    EXPECT_EQ(dest, L"");
    EXPECT_TRUE(JoinPath(dest, 12, L"C:\\\u8868", L"d.exe"));  // 表 is two bytes: 11
    EXPECT_FALSE(JoinPath(dest, 12, L"C:\\\u8868\u8868", L"d.exe"));
    EXPECT_TRUE(JoinPath(dest, 12, L"C:\\\uFF71\uFF72", L"d.exe"));  // ｱｲ: one byte each
    EXPECT_FALSE(JoinPath(dest, 12, L"C:\\a\uD55C", L"d.exe"));      // 한 counts two
    EXPECT_FALSE(JoinPath(dest, 1024, std::wstring(1023, L'a'), L"launchar.dat"));
}
