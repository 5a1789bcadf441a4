/*
 * Appends text, characters and decimal numbers to a caller's buffer, stopping at capacity minus
 * one and rewriting the NUL after each insertion; width pads only the next text.
 */
#include "core/fixed_text_stream.h"

#include <cstring>

FixedTextStream::FixedTextStream(char* buffer, int32_t bufferCapacity, int32_t start)
    : data(buffer), capacity(bufferCapacity), length(0), width(0), fill(' '), padBefore(true) {
    // A start past the limit is clamped: with capacity 8 and start 10, length becomes 7.
    if (start > 0) length = start < Limit() ? start : Limit();
    if (length < 0) length = 0;
    Terminate();
}

void FixedTextStream::Terminate() {
    // A zero capacity leaves no byte for the NUL, so nothing is written.
    if (capacity > 0) data[length] = '\0';
}

void FixedTextStream::Pad(int32_t count) {
    while (count > 0 && length < Limit()) {
        data[length++] = fill;
        --count;
    }
}

FixedTextStream& FixedTextStream::operator<<(const char* text) {
    int32_t textLength = static_cast<int32_t>(std::strlen(text));
    // This is negative when the text is longer than width, so Pad adds nothing; width 5 with "ab"
    // pads 3.
    int32_t pad = width - textLength;
    if (padBefore) Pad(pad);
    for (int32_t i = 0; i < textLength && length < Limit(); ++i) data[length++] = text[i];
    if (!padBefore) Pad(pad);
    width = 0;
    Terminate();
    return *this;
}

FixedTextStream& FixedTextStream::operator<<(char character) {
    if (length < Limit()) data[length++] = character;
    Terminate();
    return *this;
}

FixedTextStream& FixedTextStream::operator<<(int32_t value) {
    // Digits are produced from the unsigned magnitude so that INT32_MIN has one too.
    char digits[12];
    int32_t at = sizeof digits - 1;
    digits[at] = '\0';
    // Negating in unsigned arithmetic turns -2147483648 into 2147483648, which int32 cannot hold.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : value;
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--at] = '-';
    return *this << static_cast<const char*>(digits + at);
}
