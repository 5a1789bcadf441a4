#pragma once
// How far a stream has played, in bytes of its source, followed from the play
// cursor as it goes round the stream buffer. It is what GetPosition reports
// for a stream (wave or Ogg Vorbis): the position in the source, going back
// to 0 when a looping stream starts again, staying at the end once a stream
// that does not loop has played all of it.
#include <cstdint>

class PlayedBytes {
  public:
    // bufferBytes: the stream buffer; sourceBytes: the source's length, 0
    // when not known (the count then only grows).
    PlayedBytes(uint32_t bufferBytes, uint64_t sourceBytes)
        : bufferBytes_(bufferBytes), sourceBytes_(sourceBytes) {}

    // Takes the play cursor, read at most a buffer's playing time after the
    // last one, and returns the position in the source (the largest value
    // when it does not fit).
    uint32_t Advance(uint32_t playCursor, bool loop);

  private:
    uint32_t bufferBytes_;
    uint64_t sourceBytes_;
    uint32_t lastCursor_ = 0;
    uint64_t played_ = 0;
};
