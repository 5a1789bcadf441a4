#pragma once
// A text builder over a caller's fixed buffer. Every insertion stops at the
// last byte, which is kept for the terminating NUL, so the buffer always holds
// a terminated text however much is inserted.
#include <cstdint>

class FixedTextStream {
  public:
    // start: characters already in the buffer that the text continues after.
    FixedTextStream(char* buffer, int32_t bufferCapacity, int32_t start);

    FixedTextStream& operator<<(const char* text);
    FixedTextStream& operator<<(char character);
    FixedTextStream& operator<<(int32_t value);

    char* data;
    int32_t capacity;
    int32_t length;
    // Minimum field width of the next text or number; 0 again after it.
    int32_t width;
    char fill;
    // true: padding goes before the text (right-aligned).
    bool padBefore;

  private:
    int32_t Limit() const { return capacity - 1; }
    void Pad(int32_t count);
    void Terminate();
};
