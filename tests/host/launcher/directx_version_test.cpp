/*
 * Runs IsDirectXVersionSufficient over a table: with major 9 only letters from lower-case c upward
 * pass, majors 10 and 0xFFFFFFFF pass whatever the letter, and major 8 fails.
 */
#include "shell/directx_version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    std::uint32_t major;
    char letter;
    bool sufficient;
};

TEST(DirectXVersion, NineCOrLater) {
    const VersionCase cases[] = {
        {9, 'b', false},
        {9, 'c', true},
        {9, 'd', true},
        {9, 'z', true},
        {9, 'C', false},  // upper case sorts below "c"
        {9, ' ', false},
        {9, static_cast<char>(0x80), false},  // negative as a signed byte
        {9, static_cast<char>(0xFF), false},
        {10, 'a', true},
        {10, static_cast<char>(0x80), true},
        {0xFFFFFFFFu, ' ', true},  // the major is compared unsigned
        {8, 'a', false},
    };
    for (const VersionCase& c : cases) {
        // The letter is printed as an unsigned number, so a failing case with a byte such as 0x80
        // shows a readable value.
        EXPECT_EQ(c.sufficient, IsDirectXVersionSufficient(c.major, c.letter))
            << c.major << " " << static_cast<int>(static_cast<unsigned char>(c.letter));
    }
}

}  // namespace
