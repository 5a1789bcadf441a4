/*
 * Writes text into fixed-size buffers, terminated within any nonzero size, and returns whether all
 * of it fit. AppendText passes the space after the current text to CopyText, and FormatText
 * forwards its arguments to FormatTextV.
 */
#include "fixed_text.h"

#include <cstdio>
#include <cstring>

bool CopyText(char* dest, std::size_t size, const char* src) {
    if (size == 0) return false;
    std::size_t length = std::strlen(src);
    bool fits = length < size;
    if (!fits) length = size - 1;
    std::memmove(dest, src, length);
    dest[length] = '\0';
    return fits;
}

bool AppendText(char* dest, std::size_t size, const char* src) {
    if (size == 0) return false;
    std::size_t used = strnlen(dest, size);
    // Text with no terminator inside the buffer is cut at its last byte, and nothing is appended.
    if (used == size) {
        dest[size - 1] = '\0';
        return false;
    }
    return CopyText(dest + used, size - used, src);
}

bool FormatTextV(char* dest, std::size_t size, const char* format, va_list args) {
    if (size == 0) return false;
    int needed = std::vsnprintf(dest, size, format, args);
    if (needed < 0) {
        dest[0] = '\0';
        return false;
    }
    // vsnprintf returns the full length the text needs, so 10 needed in a size of 10 is cut to 9
    // bytes and returns false.
    return static_cast<std::size_t>(needed) < size;
}

bool FormatText(char* dest, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool fits = FormatTextV(dest, size, format, args);
    va_end(args);
    return fits;
}
