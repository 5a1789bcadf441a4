#pragma once
// The loudness of one sample of a sound at or just ahead of its play cursor.
#include <cstddef>
#include <cstdint>

struct LevelQuery {
    const uint8_t* samples;  // the sound's copy of its buffer
    size_t sampleBytes;      // bytes in samples
    uint32_t bufferBytes;    // bytes in the DirectSound buffer
    uint32_t playCursor;
    uint32_t samplesPerSec;
    uint16_t bitsPerSample;
    uint32_t msAhead;
    bool streaming;  // the buffer is a ring: a position past its end wraps
};

// 0.0 (silence) to 1.0 (full scale) for 8-bit and 16-bit samples; 0.0 for any
// other width and for a position that holds no sample.
float SampleLevel(const LevelQuery& query);
