/*
 * Checks FixedTextStream, which appends texts, characters and 32-bit numbers to a caller's buffer
 * and keeps it terminated. A pending width pads only the next text or number, on the side
 * padBefore picks, and is then reset to 0. Writing stops one byte before the end of the buffer.
 */
#include "core/fixed_text_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(FixedTextStream, ChainsTextsCharactersAndNumbers) {
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    FixedTextStream stream(buffer, sizeof buffer, 0);
    // The buffer is terminated as soon as the stream is built, before anything is inserted.
    EXPECT_STREQ("", buffer);
    // INT32_MIN is written in full, so negating it inside the formatter must not overflow.
    stream << "line " << int32_t{-42} << ':' << int32_t{0} << ' ' << int32_t{INT32_MIN};
    EXPECT_STREQ("line -42:0 -2147483648", buffer);
    EXPECT_EQ(22, stream.length);
}

TEST(FixedTextStream, PadsToTheWidthOnTheChosenSideAndThenForgetsIt) {
    char buffer[64];
    FixedTextStream stream(buffer, sizeof buffer, 0);
    stream.fill = '.';
    stream.width = 5;
    stream << "ab";
    EXPECT_EQ(0, stream.width);
    stream << "|";
    stream.padBefore = false;
    stream.width = 4;
    stream << int32_t{7} << "|";
    stream.width = 1;
    // A width smaller than the text does not cut the text.
    stream << "longer";
    EXPECT_STREQ("...ab|7...|longer", buffer);
}

TEST(FixedTextStream, CharacterInsertionKeepsThePendingWidth) {
    char buffer[16];
    FixedTextStream stream(buffer, sizeof buffer, 0);
    stream.width = 3;
    // The character ignores the width of 3, which then pads "b" to "  b".
    stream << 'a' << "b";
    EXPECT_STREQ("a  b", buffer);
}

TEST(FixedTextStream, StopsAtTheLastByteWhateverIsInserted) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    FixedTextStream stream(buffer, sizeof buffer, 0);
    stream.width = 20;
    // Only 7 bytes are free, so the 20 spaces of padding fill them and "abc" is lost. Later
    // insertions change nothing.
    stream << "abc";
    EXPECT_EQ(7, stream.length);
    EXPECT_STREQ("       ", buffer);
    stream << 'z' << "more" << int32_t{123456};
    EXPECT_EQ(7, stream.length);
    EXPECT_EQ('\0', buffer[7]);

    char small[4];
    FixedTextStream numbers(small, sizeof small, 0);
    numbers << int32_t{-98765};
    // A number is cut like a text: four bytes hold "-98" and the terminator.
    EXPECT_STREQ("-98", small);
}

TEST(FixedTextStream, CutsAt2047In2048Bytes) {
    char buffer[2048];
    FixedTextStream stream(buffer, sizeof buffer, 0);
    const std::string block(1000, 'a');
    stream << block.c_str() << block.c_str() << block.c_str();
    EXPECT_EQ(2047, stream.length);
    EXPECT_EQ(2047u, std::strlen(buffer));
}

TEST(FixedTextStream, ABufferWithoutRoomIsNeverWritten) {
    char guard[2] = {'g', 'g'};
    // A size of 0 never touches the buffer. A size of 1 writes only the terminator.
    FixedTextStream none(guard, 0, 0);
    none << "text" << 'c' << int32_t{5};
    EXPECT_EQ(0, none.length);
    EXPECT_EQ('g', guard[0]);

    FixedTextStream one(guard, 1, 0);
    one << "text";
    EXPECT_EQ('\0', guard[0]);
    EXPECT_EQ('g', guard[1]);
}
