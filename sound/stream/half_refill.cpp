/*
 * Fills one half of the stream buffer from the source, rewinding a looping source and padding the
 * rest with silence once it ends. It also works out which half holds the last sound and the step
 * for each later half.
 */
#include "stream/half_refill.h"

#include <cstring>

uint8_t SilenceByte(uint16_t bitsPerSample) { return bitsPerSample == 8 ? 0x80 : 0x00; }

RegionFill FillRegion(PcmSource& source, uint8_t* region, uint32_t length, bool loop,
                      uint8_t silence) {
    uint32_t filled = 0;
    bool justRewound = false;
    while (filled < length) {
        const uint32_t count = source.Read(length - filled, region + filled);
        filled += count;
        if (filled == length) break;
        // Fewer bytes than asked for: the source has ended.
        const bool noSoundAtAll = justRewound && count == 0;
        // A source that rewinds and then gives 0 bytes sets noSoundAtAll, so it is not rewound
        // again forever.
        if (loop && !noSoundAtAll && source.Rewind()) {
            justRewound = true;
            continue;
        }
        std::memset(region + filled, silence, length - filled);
        return {filled, true};
    }
    return {filled, false};
}

uint32_t EndHalf(uint32_t half, uint32_t soundBytes, bool soundBefore) {
    // If half 1's refill got 0 bytes after earlier sound, the last sound is in half 0.
    return soundBytes == 0 && soundBefore ? 1 - half : half;
}

HalfStep StepForHalf(bool endOfData, uint32_t endHalf, uint32_t half) {
    if (!endOfData) return HalfStep::kFill;
    return half == endHalf ? HalfStep::kStop : HalfStep::kSilence;
}
