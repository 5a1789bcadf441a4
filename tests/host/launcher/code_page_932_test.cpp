#include "base/code_page_932.h"

#include <gtest/gtest.h>

TEST(CodePage932, WidthIsThe932BytesOfSpellableText) {
    struct Case {
        const wchar_t* text;
        std::size_t width;
    } cases[] = {
        {L"", 0},
        {L"game.exe", 8},
        {L"\u30C7\u30E2\u30B2\u30FC\u30E0", 10},  // デモゲーム
        {L"\uFF79\uFF9E\uFF70\uFF91", 4},         // ｹﾞｰﾑ
        {L"\u8868\\", 3},                         // 表 then a separator
        {L"\u00E9\u00FC", 4},                     // éü: not in 932, two each
        {L"\uD55C\uAD6D\uC5B4", 6},               // 한국어
    };
    for (const Case& c : cases) EXPECT_EQ(Width932(c.text), c.width) << c.text;
    EXPECT_TRUE(IsLeadByte932(0x95));
    EXPECT_FALSE(IsLeadByte932(0xB1));  // half-width katakana are single bytes
    EXPECT_FALSE(IsLeadByte932(0x5C));
}
