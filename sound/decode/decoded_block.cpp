/*
 * Decodes a whole stream into one heap block. DecodeAll reserves the announced size, or a fixed
 * start when none is announced, then fills the block. While the block is full it probes for more
 * and grows it. release hands the bytes to the caller, first refitting them when less than half
 * the block was used.
 */
#include "decode/decoded_block.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Decoded bytes held first when the stream does not announce its length.
constexpr uint32_t kUnannouncedStart = 1 << 20;
}  // namespace

bool DecodedBlock::DecodeAll(VorbisDecoder& decoder) {
    const uint64_t announced = decoder.TotalBytes();
    if (announced > kLargestDecodedBytes) return false;
    if (!Reserve(announced != 0 ? static_cast<uint32_t>(announced) : kUnannouncedStart)) {
        return false;
    }
    for (;;) {
        length_ += decoder.Read(capacity_ - length_, bytes_.get() + length_);
        // A short fill means the decoder is done, and a fill of zero bytes counts as failure.
        if (length_ < capacity_) return length_ != 0;
        // Full: the decoder may have more than it announced.
        uint8_t probe[4096];
        const uint32_t more = decoder.Read(sizeof probe, probe);
        if (more == 0) return true;
        if (!Grow(more)) return false;
        std::memcpy(bytes_.get() + length_, probe, more);
        length_ += more;
    }
}

uint8_t* DecodedBlock::release() {
    // Example: 8 MiB reserved and 3 MiB decoded gives a 3 MiB copy, while 5 MiB decoded keeps the
    // block.
    if (length_ < capacity_ / 2) {
        std::unique_ptr<uint8_t[]> fitted(new (std::nothrow) uint8_t[length_]);
        if (!fitted) return nullptr;
        std::memcpy(fitted.get(), bytes_.get(), length_);
        bytes_ = std::move(fitted);
    }
    return bytes_.release();
}

bool DecodedBlock::Reserve(uint32_t capacity) {
    bytes_.reset(new (std::nothrow) uint8_t[capacity]);
    capacity_ = bytes_ ? capacity : 0;
    return bytes_ != nullptr;
}

bool DecodedBlock::Grow(uint32_t atLeast) {
    // Written as a subtraction so that length_ + atLeast cannot wrap past the limit.
    if (atLeast > kLargestDecodedBytes - length_) return false;
    const uint32_t capacity =
        std::max(length_ + atLeast, std::min(kLargestDecodedBytes, 2 * capacity_));
    std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[capacity]);
    if (!grown) return false;
    std::memcpy(grown.get(), bytes_.get(), length_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
    return true;
}
