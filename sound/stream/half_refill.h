#pragma once
// Filling one half of a stream buffer from the stream's source, and what
// happens to the halves once the source has ended.
#include <cstdint>

#include "decode/pcm_source.h"

// The byte of silence in a buffer of samples this wide: 8-bit samples are
// unsigned and centred on 128, wider ones signed and centred on 0.
uint8_t SilenceByte(uint16_t bitsPerSample);

struct RegionFill {
    uint32_t soundBytes;  // bytes of the source written at the start of the region
    bool ended;           // the source ended: the rest of the region is silence
};

// Fills length bytes at region from source. A source that ends is read again
// from its start when loop is set, as many times as the region needs. It ends
// the sound instead, with the rest of the region silent, when loop is not
// set, when it cannot start again, and when it delivers nothing at all right
// after starting again (a source without sound must not loop without end).
// A read that delivers nothing is an end like a short one: the sound may end
// exactly where the previous read stopped.
RegionFill FillRegion(PcmSource& source, uint8_t* region, uint32_t length, bool loop,
                      uint8_t silence);

// The half that holds the last sound of a source that ended in the refill of
// half, which wrote soundBytes of it: that half, or, when the refill found
// nothing more, the other one, which the refill before filled to its end. A
// source that never gave any sound ends in half.
uint32_t EndHalf(uint32_t half, uint32_t soundBytes, bool soundBefore);

// The step for the next half once the source may have ended. The refill that
// meets the end silences the rest of its half and records the half with the
// last sound (endHalf); from then on:
enum class HalfStep {
    kFill,     // the source goes on: fill the half from it
    kSilence,  // the last sound plays now, in the other half: this half gets
               // silence, so that neither stale sound nor the start follows it
    kStop,     // the half with the last sound has played to its end: stop
};
HalfStep StepForHalf(bool endOfData, uint32_t endHalf, uint32_t half);
