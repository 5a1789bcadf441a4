/*
 * Converts planar float channels to interleaved 16-bit little-endian PCM. Mono and stereo go eight
 * frames per SSE2 step with a scalar tail, and other channel counts go sample by sample. Every
 * path scales by 32768, rounds with the processor's conversion and saturates to the 16-bit range,
 * so all paths give identical bytes.
 */
#include "decode/pcm16_conversion.h"

#include <emmintrin.h>

#include <cstring>

namespace {

constexpr float kScale = 32768.0f;

// Four samples scaled and rounded to 32-bit integers; a value that no 32-bit
// integer holds gives the processor's "integer indefinite", INT32_MIN.
inline __m128i FourScaled(const float* samples) {
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(samples), _mm_set1_ps(kScale)));
}

// Eight samples to eight 16-bit values: the pack holds each to the range.
inline __m128i Eight(const float* samples) {
    // The first four samples fill the low lanes and the next four the high lanes, so sample order
    // is kept. A sample of 1.0 scales to 32768 and packs to 32767.
    return _mm_packs_epi32(FourScaled(samples), FourScaled(samples + 4));
}

inline void StoreEight(__m128i values, uint8_t* at) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), values);
}

// One sample, by the same rules as the eight above.
inline void StoreOne(float sample, uint8_t* at) {
    // Rounds by the same MXCSR mode as the vector conversion, and the clamp maps INT32_MIN to
    // -32768 just as the pack does.
    const int32_t rounded = _mm_cvtss_si32(_mm_set_ss(sample * kScale));
    const int16_t held = static_cast<int16_t>(rounded > 32767    ? 32767
                                              : rounded < -32768 ? -32768
                                                                 : rounded);
    std::memcpy(at, &held, sizeof held);
}

void ConvertMono(const float* samples, uint32_t frames, uint8_t* destination) {
    uint32_t frame = 0;
    // Whole groups of eight go first. Example: 13 frames are one group plus 5 frames through
    // StoreOne.
    for (; frame + 8 <= frames; frame += 8)
        StoreEight(Eight(samples + frame), destination + 2 * frame);
    for (; frame < frames; ++frame) StoreOne(samples[frame], destination + 2 * frame);
}

void ConvertStereo(const float* left, const float* right, uint32_t frames, uint8_t* destination) {
    uint32_t frame = 0;
    for (; frame + 8 <= frames; frame += 8) {
        const __m128i l = Eight(left + frame);
        const __m128i r = Eight(right + frame);
        // The low unpack gives l0 r0 l1 r1 l2 r2 l3 r3, frames 0 to 3 in 16 bytes, and the high
        // unpack gives frames 4 to 7.
        StoreEight(_mm_unpacklo_epi16(l, r), destination + 4 * frame);
        StoreEight(_mm_unpackhi_epi16(l, r), destination + 4 * frame + 16);
    }
    for (; frame < frames; ++frame) {
        StoreOne(left[frame], destination + 4 * frame);
        StoreOne(right[frame], destination + 4 * frame + 2);
    }
}

}  // namespace

void ConvertToPcm16(const float* const* channels, uint32_t channelCount, uint32_t frames,
                    uint8_t* destination) {
    if (channelCount == 1) return ConvertMono(channels[0], frames, destination);
    if (channelCount == 2) return ConvertStereo(channels[0], channels[1], frames, destination);
    const uint32_t frameBytes = 2 * channelCount;
    for (uint32_t c = 0; c < channelCount; ++c) {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            // Example: with 6 channels a frame is 12 bytes, so channel 3 of frame 10 lands at byte
            // 10 × 12 + 6 = 126.
            StoreOne(channels[c][frame], destination + frame * frameBytes + 2 * c);
        }
    }
}
