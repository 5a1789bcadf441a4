/*
 * Checks that DetectProfileEncoding chooses UTF-8, UTF-16LE or UTF-16BE only from a complete byte
 * order mark and reports the mark's length. Any other text, including a cut mark or empty input,
 * falls back to code page 932 with a mark size of zero.
 */
#include "base/profile_encoding.h"

#include <gtest/gtest.h>

#include <string>

TEST(ProfileEncoding, TheByteOrderMarkTellsTheForm) {
    struct Case {
        std::string bytes;
        ProfileEncoding encoding;
        std::size_t markSize;
    } cases[] = {
        {"\xEF\xBB\xBF[launcher]", ProfileEncoding::utf8, 3},
        {std::string("\xFF\xFE[\0", 4), ProfileEncoding::utf16le, 2},
        {std::string("\xFE\xFF\0[", 4), ProfileEncoding::utf16be, 2},
        // Without a whole mark: code page 932, whatever follows.
        {"[launcher]", ProfileEncoding::cp932, 0},
        {"\x83\x51\x81\x5B", ProfileEncoding::cp932, 0},
        {"\xEF\xBB", ProfileEncoding::cp932, 0},
        {"\xFF", ProfileEncoding::cp932, 0},
        {"", ProfileEncoding::cp932, 0},
    };
    for (const Case& c : cases) {
        // Seeded with 99 so that a call which never writes markSize fails, even in the zero cases.
        std::size_t markSize = 99;
        EXPECT_EQ(DetectProfileEncoding(c.bytes, markSize), c.encoding) << c.bytes;
        EXPECT_EQ(markSize, c.markSize) << c.bytes;
    }
}
