#pragma once
// Converting byte counts of a sound into time.
#include <cstdint>

// Length in milliseconds of bufferBytes at avgBytesPerSec, as whole bytes per
// millisecond: 176400 bytes at 176400 B/s is 176400 / 176 = 1002. 0 for a
// rate below 1000 B/s, which has no whole byte per millisecond.
uint32_t LengthMs(uint32_t bufferBytes, uint32_t avgBytesPerSec);

// The time at byte position of a format, in milliseconds, truncated. 0 when
// the format has no rate, channels or whole bytes per sample; the largest
// int32 for a time beyond it.
int32_t PositionMs(uint32_t position, uint32_t samplesPerSec, uint16_t bitsPerSample,
                   uint16_t channels);
