/*
 * Reads a format chunk body as little-endian fields and either judges whether it is playable or
 * copies its leading bytes into a zero-padded record for buffer creation. CheckWaveFormat first
 * turns an extensible tag into its sub-format's plain tag, so both kinds then pass the same width,
 * channel, alignment, byte-rate and rate checks. FormatForBuffer does not depend on the check and
 * limits the extension size to the bytes it copied.
 */
#include "core/wave_format.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kFloatTag = 3;
constexpr uint16_t kExtensibleTag = 0xFFFE;

constexpr uint32_t kFormatRecordBytes = 16;
// The extensible record: the 16 bytes above, an extension size, then 22 bytes
// of its own (valid bits, channel mask, sub-format).
constexpr uint32_t kExtensibleBytes = 40;
constexpr uint16_t kExtensionBytes = 22;

constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;

// The last 14 bytes of the sub-format identifiers of PCM and float; their
// first two bytes are the plain format tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

bool IsWidthOf(uint16_t encoding, uint16_t bits) {
    if (encoding == kPcmTag) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Only reached for float, because both callers pass PCM or float alone.
    return bits == 32 || bits == 64;
}

}  // namespace

WaveFormatCheck CheckWaveFormat(const uint8_t* body, uint32_t size) {
    if (size < kFormatRecordBytes) return WaveFormatCheck::kTooShort;
    const uint16_t tag = ReadU16(body);
    const uint16_t channels = ReadU16(body + 2);
    const uint32_t rate = ReadU32(body + 4);
    const uint32_t byteRate = ReadU32(body + 8);
    const uint16_t blockAlign = ReadU16(body + 12);
    // All six fields lie inside the 16 bytes guaranteed above.
    const uint16_t bits = ReadU16(body + 14);

    uint16_t encoding = tag;
    if (tag == kExtensibleTag) {
        if (size < kExtensibleBytes || ReadU16(body + 16) < kExtensionBytes) {
            return WaveFormatCheck::kBadExtensibleForm;
        }
        const uint16_t validBits = ReadU16(body + 18);
        // The sub-format follows the extension size (16), valid bits (18) and channel mask (20),
        // so it starts at 24 and ends at byte 40, which the size check guarantees.
        const uint8_t* subFormat = body + 24;
        if (std::memcmp(subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            return WaveFormatCheck::kUnknownEncoding;
        }
        encoding = ReadU16(subFormat);
        if (encoding != kPcmTag && encoding != kFloatTag) return WaveFormatCheck::kUnknownEncoding;
        if (validBits > bits) return WaveFormatCheck::kBadExtensibleForm;
    } else if (tag != kPcmTag && tag != kFloatTag) {
        return WaveFormatCheck::kUnknownEncoding;
    }

    if (!IsWidthOf(encoding, bits)) return WaveFormatCheck::kBadSampleWidth;
    if (channels == 0) return WaveFormatCheck::kNoChannels;
    // 64-bit so that no product of the fields can wrap.
    if (blockAlign != static_cast<uint64_t>(channels) * bits / 8) {
        return WaveFormatCheck::kBadBlockAlign;
    }
    if (byteRate != static_cast<uint64_t>(rate) * blockAlign) return WaveFormatCheck::kBadByteRate;
    // A body that breaks several rules reports the first one failed in this order.
    if (rate < kMinRate || rate > kMaxRate) return WaveFormatCheck::kRateOutOfRange;
    return WaveFormatCheck::kPlayable;
}

BufferFormat FormatForBuffer(const uint8_t* body, uint32_t size) {
    constexpr uint32_t kWaveFormatExBytes = 18;
    // Zero-initialized, so a body of 18 bytes or fewer reads as an extension size of 0.
    BufferFormat format{};
    const uint32_t copied = std::min(size, kBufferFormatBytes);
    std::memcpy(format.bytes, body, copied);
    // Example: a 30-byte body leaves room 12, so an extension size of 22 is cut to 12. Room is at
    // most 46, so it fits the low byte and byte 17 becomes 0.
    const uint32_t room = copied > kWaveFormatExBytes ? copied - kWaveFormatExBytes : 0;
    if (ReadU16(format.bytes + 16) > room) {
        format.bytes[16] = static_cast<uint8_t>(room);
        format.bytes[17] = 0;
    }
    return format;
}
