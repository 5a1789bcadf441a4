#pragma once
// Whether the format chunk of a wave image describes sound that DirectSound
// plays. Formats outside its documented set are refused before any buffer is
// made from them: some of them (64-bit integer samples, rates near 2^32) are
// accepted by a buffer and then crash the platform's mixer when played.
#include <cstdint>

enum class WaveFormatCheck {
    kPlayable,          // a format DirectSound documents as valid for a buffer
    kTooShort,          // the body cannot hold a format record (16 bytes)
    kUnknownEncoding,   // neither PCM nor IEEE float, plain or extensible
    kBadSampleWidth,    // PCM other than 8/16/24/32 bits, float other than 32/64 bits
    kNoChannels,        // a channel count of 0
    kBadBlockAlign,     // block align is not channels x bits / 8
    kBadByteRate,       // bytes per second is not rate x block align
    kRateOutOfRange,    // the rate lies outside a buffer's 100 .. 200000 Hz
    kBadExtensibleForm  // an extensible format too short for its own fields, or
                        // whose valid bits exceed its container
};

// Checks the body of a "fmt " chunk of size bytes.
WaveFormatCheck CheckWaveFormat(const uint8_t* body, uint32_t size);

// The format record a buffer is created with: the first bytes of a fmt body,
// zero-padded to a whole WAVEFORMATEX (18 bytes), with an extension size cut
// to the bytes copied. DirectSound reads 18 bytes and the extension, and no
// format it plays has more than 22 bytes of extension.
constexpr uint32_t kBufferFormatBytes = 64;
struct BufferFormat {
    uint8_t bytes[kBufferFormatBytes];
};
BufferFormat FormatForBuffer(const uint8_t* body, uint32_t size);
