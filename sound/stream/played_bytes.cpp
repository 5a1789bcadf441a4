/*
 * Adds how far the cursor moved round the buffer to a running count, then maps that count to a
 * position in the source.
 */
#include "stream/played_bytes.h"

#include <algorithm>
#include <limits>

uint32_t PlayedBytes::Advance(uint32_t playCursor, bool loop) {
    if (bufferBytes_ != 0 && playCursor < bufferBytes_) {
        // If the cursor reads 100 after 900 in a 1000-byte buffer, then (100+1000-900)%1000 = 200
        // bytes were played.
        played_ += (playCursor + bufferBytes_ - lastCursor_) % bufferBytes_;
        lastCursor_ = playCursor;
    }
    uint64_t position = played_;
    if (sourceBytes_ != 0)
        position = loop ? played_ % sourceBytes_ : std::min(played_, sourceBytes_);
    return static_cast<uint32_t>(
        std::min<uint64_t>(position, std::numeric_limits<uint32_t>::max()));
}
