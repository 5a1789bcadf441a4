/*
 * Converts byte counts of sound data to milliseconds, returning 0 when a rate, sample width or
 * channel count would divide by zero.
 */
#include "sound_timing.h"

namespace {
// Positions are reported in milliseconds, the unit of a sound's length.
constexpr double kTimeFactor = 1000.0;
}  // namespace

uint32_t LengthMs(uint32_t bufferBytes, uint32_t avgBytesPerSec) {
    // Truncated to whole bytes per millisecond: 176400 bytes per second gives 176, so 176400 bytes
    // come out as 1002 ms.
    const uint32_t bytesPerMs = avgBytesPerSec / 1000;
    if (bytesPerMs == 0) return 0;
    return bufferBytes / bytesPerMs;
}

int32_t PositionMs(uint32_t position, uint32_t samplesPerSec, uint16_t bitsPerSample,
                   uint16_t channels) {
    const uint32_t bytesPerSample = bitsPerSample / 8;
    if (samplesPerSec == 0 || bytesPerSample == 0 || channels == 0) return 0;
    const double seconds =
        static_cast<double>(position) / samplesPerSec / bytesPerSample / channels;
    return static_cast<int32_t>(seconds * kTimeFactor);
}
