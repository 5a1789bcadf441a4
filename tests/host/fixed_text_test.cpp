/*
 * Checks that CopyText, AppendText and FormatText return false exactly when they cut text, and
 * that every result stays terminated within its field.
 */
#include "fixed_text.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FixedText, CopyFitsOrCutsAndAlwaysTerminates) {
    char field[8];
    EXPECT_TRUE(CopyText(field, "1234567"));
    EXPECT_STREQ(field, "1234567");
    // Eight bytes hold seven characters and the NUL, so nine characters keep only the first seven.
    EXPECT_FALSE(CopyText(field, "123456789"));
    EXPECT_STREQ(field, "1234567");
    EXPECT_TRUE(CopyText(field, ""));
    EXPECT_STREQ(field, "");
}

TEST(FixedText, AppendCutsAtTheFieldEnd) {
    char field[8] = "abc";
    EXPECT_TRUE(AppendText(field, "defg"));
    EXPECT_STREQ(field, "abcdefg");
    EXPECT_FALSE(AppendText(field, "h"));
    EXPECT_STREQ(field, "abcdefg");
}

TEST(FixedText, AppendToAnUnterminatedFieldTerminatesIt) {
    char field[4];
    std::memset(field, 'x', sizeof field);
    // A field with no NUL cannot take the append; its last byte becomes the terminator.
    EXPECT_FALSE(AppendText(field, "y"));
    EXPECT_EQ(field[3], '\0');
}

TEST(FixedText, FormatReportsCutting) {
    char field[6];
    EXPECT_TRUE(FormatText(field, sizeof field, "%s-%d", "ab", 12));
    EXPECT_STREQ(field, "ab-12");
    // "abc-12" needs seven bytes; six keep "abc-1" and report the cut.
    EXPECT_FALSE(FormatText(field, sizeof field, "%s-%d", "abc", 12));
    EXPECT_STREQ(field, "abc-1");
}
