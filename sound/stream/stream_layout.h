#pragma once
// The stream buffer: a short DirectSound buffer that plays looping while its
// stream thread refills it one half at a time, always the half that is not
// playing.
#include <cstdint>

// Bytes of the stream buffer for a format of blockAlign bytes per frame at
// bytesPerSecond: seconds of sound, truncated, then cut to whole frames and
// to an even count. Whole frames, because the buffer plays round and round:
// a frame cut at its end would shift every byte after it into the next
// channel. An even count, because the two halves must cover it: a byte left
// over would never be written and would click on every turn.
uint32_t StreamBufferBytes(uint32_t bytesPerSecond, uint16_t blockAlign, float seconds);

// Whether half next (0 or 1) may be refilled now: both cursors lie in the
// other half, so that the half is neither playing nor about to be written.
// The cursors are positions of the next byte: a play cursor at halfSize
// plays half 1.
bool MayRefillHalf(uint32_t next, uint32_t playCursor, uint32_t writeCursor, uint32_t halfSize);
