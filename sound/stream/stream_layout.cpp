#include "stream/stream_layout.h"

uint32_t StreamBufferBytes(uint32_t bytesPerSecond, uint16_t blockAlign, float seconds) {
    if (blockAlign == 0) return 0;
    const uint32_t unit = blockAlign % 2 == 0 ? blockAlign : 2u * blockAlign;
    const uint32_t bytes = static_cast<uint32_t>(static_cast<double>(bytesPerSecond) * seconds);
    return bytes / unit * unit;
}

bool MayRefillHalf(uint32_t next, uint32_t playCursor, uint32_t writeCursor, uint32_t halfSize) {
    if (next == 0) return playCursor >= halfSize && writeCursor >= halfSize;
    // A play cursor at halfSize is about to play the first byte of half 1;
    // a write cursor there has only half 0 behind it.
    return playCursor < halfSize && writeCursor <= halfSize;
}
