#pragma once
// Decoded float samples to 16-bit PCM, channels interleaved, little-endian:
// what a buffer plays. A sample s becomes s × 32768 rounded to the nearest
// integer (halves to even), held to -32768 .. 32767, exactly as
// libvorbisfile's own 16-bit read does it on a processor with SSE2; a value
// too large for a 32-bit integer (or not a number) becomes -32768, as there.
//
// Both trees build for x86 with SSE2 (the baseline of sound.dll): mono and
// stereo, nearly every sound, are converted eight frames at a time.
#include <cstdint>

// frames frames of channelCount channels, channel c's samples at
// channels[c], to destination (frames × channelCount × 2 bytes, any
// alignment).
void ConvertToPcm16(const float* const* channels, uint32_t channelCount, uint32_t frames,
                    uint8_t* destination);
