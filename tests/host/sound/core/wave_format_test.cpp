/*
 * Tests the check of a WAVE format body and the copying of a body into a fixed-size record for a
 * sound buffer. The helpers build little-endian bodies field by field, so each refused case can
 * get one field wrong while the rest stay consistent. CheckWaveFormat and FormatForBuffer each
 * take a byte pointer and a length, so a body cut with substr is judged at exactly its cut length.
 */
#include "core/wave_format.h"

#include <gtest/gtest.h>

#include <string>

#include "wave_builder.h"

using namespace wave_builder;

namespace {

// A format body with the rate and block fields given as they stand in a file.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // The block alignment is the bytes of one frame, truncated. For example, Format(1, 2, 44100,
    // 16) gives 4 and a byte rate of 176400, while 12 bits on one channel give 1.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    // The fields land at offsets 0, 2, 4, 8, 12 and 14 of a 16-byte body; the refusal test
    // overwrites them at those offsets.
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

// Builds a 40-byte body: the 16-byte core with tag 0xFFFE, then an extension size of 22 at offset
// 16, the valid bits at 18, a channel mask of 3 at 20, the sub-format code at 24 and a fixed
// 14-byte tail.
std::string Extensible(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t validBits,
                       uint16_t subFormat) {
    // The explicit length keeps the embedded zero bytes, where a C-string constructor would stop
    // at the first one.
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return Format(0xFFFE, channels, rate, bits) + U16(22) + U16(validBits) + U32(3) +
           U16(subFormat) + guidTail;
}

WaveFormatCheck Check(const std::string& body) {
    return CheckWaveFormat(reinterpret_cast<const uint8_t*>(body.data()),
                           static_cast<uint32_t>(body.size()));
}

}  // namespace

TEST(WaveFormat, AcceptsWhatDirectSoundPlays) {
    // Edge cases that must pass include 8 and 64 bits, 255 channels, and the rates 100 and 200000
    // at each end of the accepted range. They also include an 18-byte body with an extension size
    // of 0, and extensible bodies with valid bits at or below the container width.
    const std::string playable[] = {
        Format(1, 1, 8000, 8),           Format(1, 2, 44100, 16),
        Format(1, 2, 48000, 24),         Format(1, 6, 96000, 32),
        Format(1, 255, 22050, 16),       Format(3, 2, 44100, 32),
        Format(3, 1, 192000, 64),        Format(1, 1, 100, 8),
        Format(1, 1, 200000, 16),        Format(1, 2, 44100, 16) + U16(0),  // an 18-byte body
        Extensible(2, 44100, 16, 16, 1), Extensible(2, 48000, 32, 24, 1),
        Extensible(8, 48000, 32, 32, 3),
    };
    for (const std::string& body : playable) {
        EXPECT_EQ(WaveFormatCheck::kPlayable, Check(body)) << testing::PrintToString(body);
    }
}

TEST(WaveFormat, RefusesFormatsOutsideTheDocumentedSet) {
    // Each of these three starts from a well-formed body and overwrites one field in place: the
    // block alignment at offset 12, the byte rate at 8 and the extension size at 16.
    std::string badAlign = Format(1, 2, 44100, 16);
    badAlign.replace(12, 2, U16(3));
    std::string badRate = Format(1, 2, 44100, 16);
    badRate.replace(8, 4, U32(1000));
    std::string shortExtension = Extensible(2, 44100, 16, 16, 1);
    shortExtension.replace(16, 2, U16(10));
    const struct {
        const char* name;
        std::string body;
        WaveFormatCheck expected;
    } cases[] = {
        {"14-byte body", Format(1, 1, 8000, 8).substr(0, 14), WaveFormatCheck::kTooShort},
        {"ADPCM", Format(2, 1, 8000, 4), WaveFormatCheck::kUnknownEncoding},
        {"extensible of an unknown sub-format", Extensible(2, 44100, 16, 16, 2),
         WaveFormatCheck::kUnknownEncoding},
        {"PCM 64-bit", Format(1, 1, 44100, 64), WaveFormatCheck::kBadSampleWidth},
        {"PCM 128-bit", Format(1, 1, 44100, 128), WaveFormatCheck::kBadSampleWidth},
        {"PCM 12-bit", Format(1, 1, 44100, 12), WaveFormatCheck::kBadSampleWidth},
        {"float 16-bit", Format(3, 1, 44100, 16), WaveFormatCheck::kBadSampleWidth},
        {"extensible PCM 64-bit", Extensible(1, 44100, 64, 64, 1),
         WaveFormatCheck::kBadSampleWidth},
        {"no channels", Format(1, 0, 44100, 16), WaveFormatCheck::kNoChannels},
        {"block align", badAlign, WaveFormatCheck::kBadBlockAlign},
        {"bytes per second", badRate, WaveFormatCheck::kBadByteRate},
        {"rate 0xFFFFFFFF", Format(1, 1, 0xFFFFFFFF, 8), WaveFormatCheck::kRateOutOfRange},
        {"rate 0x7FFFFFFF", Format(1, 1, 0x7FFFFFFF, 8), WaveFormatCheck::kRateOutOfRange},
        {"rate 99", Format(1, 1, 99, 8), WaveFormatCheck::kRateOutOfRange},
        {"rate 200001", Format(1, 1, 200001, 8), WaveFormatCheck::kRateOutOfRange},
        {"extensible cut short", Extensible(2, 44100, 16, 16, 1).substr(0, 30),
         WaveFormatCheck::kBadExtensibleForm},
        {"extension size too small", shortExtension, WaveFormatCheck::kBadExtensibleForm},
        {"valid bits above the container", Extensible(2, 44100, 16, 24, 1),
         WaveFormatCheck::kBadExtensibleForm},
    };
    // The name is streamed so that a failure shows which case broke. For example, "extensible cut
    // short" keeps 30 of the 40 bytes, while its extension size still claims 22 bytes past offset
    // 18.
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Check(c.body)) << c.name;
    }
}

// FormatForBuffer copies the first 16 bytes unchanged. It then writes an extension size bounded
// both by what the body holds and by the record's size, followed by that many of the body's bytes.
TEST(WaveFormat, TheBufferGetsAWholeRecordWhoseExtensionStaysInside) {
    // cbSize is the value expected in the record, not the one in the body. "an extension size past
    // the body" claims 22 but holds only 2 bytes, and the 200-byte extension is cut to
    // kBufferFormatBytes - 18.
    const struct {
        const char* name;
        std::string body;
        uint16_t cbSize;
    } cases[] = {
        // No extension size at all: zero.
        {"16-byte PCM", Format(1, 2, 44100, 16), 0},
        {"18-byte PCM", Format(1, 2, 44100, 16) + U16(0), 0},
        {"extensible", Extensible(2, 44100, 16, 16, 1), 22},
        {"an extension size past the body", Format(1, 2, 44100, 16) + U16(22) + "ab", 2},
        {"a body longer than any record",
         Format(1, 2, 44100, 16) + U16(200) + std::string(200, 'x'), kBufferFormatBytes - 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BufferFormat format = FormatForBuffer(reinterpret_cast<const uint8_t*>(c.body.data()),
                                                    static_cast<uint32_t>(c.body.size()));
        EXPECT_EQ(c.body.substr(0, 16),
                  std::string(reinterpret_cast<const char*>(format.bytes), 16));
        // Rebuilds the little-endian extension size from bytes 16 and 17 of the record.
        EXPECT_EQ(c.cbSize, format.bytes[16] | format.bytes[17] << 8);
        // The extension handed on is the body's own.
        if (c.cbSize != 0) {
            // Only the cbSize bytes after offset 18 are compared; the rest of the record is left
            // unchecked.
            EXPECT_EQ(c.body.substr(18, c.cbSize),
                      std::string(reinterpret_cast<const char*>(format.bytes) + 18, c.cbSize));
        }
    }
}
