#pragma once
// The whole sound of a decoder, decoded into one block of memory: what a
// sound held whole, or an item of a sound set, is made from.
#include <cstdint>
#include <memory>

#include "decode/vorbis_decoder.h"

// The largest block: the largest buffer DirectSound makes (DSBSIZE_MAX).
constexpr uint32_t kLargestDecodedBytes = 0x0FFFFFFF;

class DecodedBlock {
  public:
    // Decodes until the decoder has no more, whatever the stream announced.
    // false when the sound does not fit the largest block or memory, and when
    // the decoder has no sound at all: there is nothing to play, and
    // DirectSound makes no buffer of 0 bytes.
    bool DecodeAll(VorbisDecoder& decoder);

    uint32_t length() const { return length_; }
    // The bytes, in a block of their own size when far fewer came than the
    // stream announced; the caller owns them. null when that block cannot be
    // had.
    uint8_t* release();

  private:
    bool Reserve(uint32_t capacity);
    bool Grow(uint32_t atLeast);

    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
};
