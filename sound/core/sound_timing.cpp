#include "core/sound_timing.h"

#include <cstdint>
#include <limits>

namespace {
// Positions are reported in milliseconds, the unit of a sound's length.
constexpr double kTimeFactor = 1000.0;
}  // namespace

uint32_t LengthMs(uint32_t bufferBytes, uint32_t avgBytesPerSec) {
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
    // A slow format at a far cursor lies beyond the range of the result: it
    // stays at the largest value instead of wrapping round to a negative one.
    const double ms = seconds * kTimeFactor;
    constexpr double kLargest = std::numeric_limits<int32_t>::max();
    return ms >= kLargest ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(ms);
}
