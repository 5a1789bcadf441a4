/*
 * Checks SampleLevel, which reads one sample from a copy of a sound buffer at the play cursor,
 * optionally moved ahead by whole samples, and returns its magnitude from 0 to full scale. A sound
 * gives 0 past its end, while a stream wraps. Unsupported widths or missing samples give 0.
 */
#include "core/sample_level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The samples are copied in the host's byte order.
std::vector<uint8_t> Samples16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

LevelQuery Query(const std::vector<uint8_t>& samples, uint16_t bits, uint32_t rate) {
    LevelQuery q{};
    q.samples = samples.data();
    q.sampleBytes = samples.size();
    // The copy covers the whole buffer. The cursor, the look-ahead and the streaming flag start at
    // zero.
    q.bufferBytes = static_cast<uint32_t>(samples.size());
    q.samplesPerSec = rate;
    q.bitsPerSample = bits;
    return q;
}

}  // namespace

TEST(SampleLevel, ReadsTheSampleUnderThePlayCursorOnAFullScale) {
    const auto bytes = Samples16({0, -32768, 16384, 32767, -1});
    LevelQuery q = Query(bytes, 16, 44100);
    const struct {
        uint32_t cursor;
        float level;
    } cases[] = {{0, 0.0f}, {2, 1.0f}, {4, 0.5f}, {6, 32767.0f / 32768}, {8, 1.0f / 32768}};
    for (const auto& c : cases) {
        q.playCursor = c.cursor;
        EXPECT_FLOAT_EQ(c.level, SampleLevel(q)) << c.cursor;
    }

    const std::vector<uint8_t> eight = {128, 0, 255, 192};
    LevelQuery q8 = Query(eight, 8, 8000);
    // Unsigned 8-bit samples centre on 128: 0 gives 1.0, 255 gives 127/128, and 192 gives 64/128.
    const float levels8[] = {0.0f, 1.0f, 127.0f / 128, 0.5f};
    for (uint32_t i = 0; i < 4; ++i) {
        q8.playCursor = i;
        EXPECT_FLOAT_EQ(levels8[i], SampleLevel(q8)) << i;
    }
}

TEST(SampleLevel, LooksAheadByWholeSamples) {
    // 10 ms at 1000 Hz is 10 samples: 20 bytes ahead for 16 bits, 10 for 8.
    std::vector<int16_t> values(40, 0);
    values[12] = -16384;
    const auto bytes = Samples16(values);
    LevelQuery q = Query(bytes, 16, 1000);
    // Byte 4 is sample 2, so 10 samples ahead is sample 12.
    q.playCursor = 4;
    q.msAhead = 10;
    EXPECT_FLOAT_EQ(0.5f, SampleLevel(q));

    std::vector<uint8_t> eight(40, 128);
    eight[13] = 64;
    LevelQuery q8 = Query(eight, 8, 1000);
    // Byte 3 plus 10 samples is byte 13, and |64 − 128| / 128 is 0.5.
    q8.playCursor = 3;
    q8.msAhead = 10;
    EXPECT_FLOAT_EQ(0.5f, SampleLevel(q8));
}

TEST(SampleLevel, PastTheEndASoundGivesNothingAndAStreamWraps) {
    std::vector<int16_t> values(100, 8192);
    values[2] = 32767;
    const auto bytes = Samples16(values);
    LevelQuery q = Query(bytes, 16, 1000);
    q.playCursor = 190;
    // 190 + 8 is byte 198, the last sample of the 200 bytes, whose value 8192 gives 0.25.
    q.msAhead = 4;  // 8 bytes ahead: the last sample still fits
    EXPECT_FLOAT_EQ(0.25f, SampleLevel(q));
    q.msAhead = 5;
    // 190 + 10 is byte 200, past the end, so the sound gives nothing.
    EXPECT_FLOAT_EQ(0.0f, SampleLevel(q));
    q.msAhead = 0xFFFFFFFF;
    EXPECT_FLOAT_EQ(0.0f, SampleLevel(q));

    q.streaming = true;
    q.playCursor = 196;
    q.msAhead = 4;  // 8 bytes ahead: 204, which wraps to 4
    EXPECT_FLOAT_EQ(32767.0f / 32768, SampleLevel(q));
    q.msAhead = 80;  // wraps to 156, beyond the first half: the half's last sample
    EXPECT_FLOAT_EQ(0.25f, SampleLevel(q));
}

TEST(SampleLevel, OtherWidthsAndMissingSamplesGiveNothing) {
    const std::vector<uint8_t> bytes(64, 0xFF);
    // 24-bit samples are not read, so the level is 0.
    EXPECT_FLOAT_EQ(0.0f, SampleLevel(Query(bytes, 24, 44100)));
    LevelQuery shortCopy = Query(bytes, 16, 44100);
    // The buffer is 128 bytes but only 64 were copied, so the cursor at 64 has no sample to read.
    shortCopy.bufferBytes = 128;
    shortCopy.playCursor = 64;
    EXPECT_FLOAT_EQ(0.0f, SampleLevel(shortCopy));
    LevelQuery none = Query(bytes, 8, 44100);
    none.samples = nullptr;
    none.sampleBytes = 0;
    EXPECT_FLOAT_EQ(0.0f, SampleLevel(none));
}
