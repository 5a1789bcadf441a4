/*
 * Turns the sample a few milliseconds past the play cursor into a level from 0 to 1; 16-bit
 * samples are signed, 8-bit ones unsigned around 128.
 */
#include "core/sample_level.h"

#include <cstring>

namespace {
constexpr double kScale16 = 1.0 / 32768.0;
constexpr double kScale8 = 1.0 / 128.0;
}  // namespace

float SampleLevel(const LevelQuery& query) {
    uint64_t sampleSize;
    if (query.bitsPerSample == 16) {
        sampleSize = 2;
    } else if (query.bitsPerSample == 8) {
        sampleSize = 1;
    } else {
        return 0.0f;
    }
    // 64-bit, so that a long look ahead cannot wrap round to an early sample.
    uint64_t ahead = static_cast<uint64_t>(query.samplesPerSec / 100) * query.msAhead / 10;
    // At 44100 Hz and msAhead 20, ahead is 441 * 20 / 10 = 882 samples, which is 1764 bytes for
    // 16-bit.
    if (sampleSize == 2) ahead *= 2;
    uint64_t pos = query.playCursor + ahead;
    if (pos + sampleSize > query.bufferBytes) {
        if (!query.streaming) return 0.0f;
        // Only a streaming ring wraps, and a wrapped position past its first half is held at two
        // bytes short of the half.
        pos -= query.bufferBytes;
        const uint64_t half = query.bufferBytes / 2;
        if (pos > half) {
            if (half < 2) return 0.0f;
            pos = half - 2;
        }
    }
    if (query.samples == nullptr || pos + sampleSize > query.sampleBytes) return 0.0f;

    if (sampleSize == 2) {
        int16_t s;
        std::memcpy(&s, query.samples + pos, sizeof s);
        const int32_t magnitude = s < 0 ? -static_cast<int32_t>(s) : s;
        return static_cast<float>(magnitude * kScale16);
    }
    const int32_t b = query.samples[pos];
    const int32_t magnitude = b < 128 ? 128 - b : b - 128;
    return static_cast<float>(magnitude * kScale8);
}
