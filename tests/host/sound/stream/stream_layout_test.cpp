/*
 * Checks StreamBufferBytes, which sizes a stream buffer from a length in seconds, and
 * MayRefillHalf, which says when one of its two halves may be written.
 */
#include "stream/stream_layout.h"

#include <gtest/gtest.h>

// 0.5 s of 11025 Hz stereo is 22050 bytes. It is rounded down so that both halves hold whole
// 4-byte frames, giving 22048. For 24-bit 22050 Hz, 33075 becomes 33072, a multiple of 6.
TEST(StreamLayout, HalfASecondOfWholeFramesInAnEvenCount) {
    const struct {
        const char* format;
        uint32_t bytesPerSecond;
        uint16_t blockAlign;
        uint32_t expected;
    } cases[] = {
        {"16-bit stereo 44100 Hz", 176400, 4, 88200},
        {"16-bit mono 22050 Hz", 44100, 2, 22050},
        {"24-bit mono 44100 Hz", 132300, 3, 66150},
        // Half a second would end inside a frame, or leave one byte of the
        // two halves over.
        {"16-bit stereo 11025 Hz", 44100, 4, 22048},
        {"8-bit mono 22050 Hz", 22050, 1, 11024},
        {"24-bit mono 22050 Hz", 66150, 3, 33072},
        {"no frame", 44100, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, StreamBufferBytes(c.bytesPerSecond, c.blockAlign, 0.5f)) << c.format;
    }
}

// Half 1 spans 44100 to 88199. The write cursor may sit on the first byte of the half to refill,
// as in next 1 with write 44100, but the play cursor may not.
TEST(StreamLayout, AHalfIsRefilledOnlyWhileBothCursorsAreInTheOther) {
    const uint32_t half = 44100;
    const struct {
        uint32_t next, play, write;
        bool expected;
    } cases[] = {
        {1, 0, 0, true},
        {1, 44099, 44100, true},
        {1, 40000, 44101, false},
        {1, 44101, 100, false},
        {0, 44100, 44100, true},
        {0, 88199, 50000, true},
        {0, 50000, 10, false},
        {0, 0, 0, false},
        // The play cursor at the first byte of half 1: half 1 plays.
        {1, 44100, 44100, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, MayRefillHalf(c.next, c.play, c.write, half))
            << "next " << c.next << ", play " << c.play << ", write " << c.write;
    }
}
