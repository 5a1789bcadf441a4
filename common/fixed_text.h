#pragma once
// Bounded text operations for the fixed-size, NUL-terminated text fields used
// throughout the launcher and the sound library. Every function leaves the
// destination terminated within its size and says whether the whole text fit.
#include <cstdarg>
#include <cstddef>

// Copies src into dest, cutting it to size - 1 bytes. Returns false when cut.
bool CopyText(char* dest, std::size_t size, const char* src);

// Appends src to the text already in dest, cutting it to fit. Returns false when cut.
bool AppendText(char* dest, std::size_t size, const char* src);

// printf-style formatting into dest, cut to fit. Returns false when cut.
bool FormatText(char* dest, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool FormatTextV(char* dest, std::size_t size, const char* format, va_list args);

template <std::size_t N>
bool CopyText(char (&dest)[N], const char* src) {
    return CopyText(dest, N, src);
}

template <std::size_t N>
bool AppendText(char (&dest)[N], const char* src) {
    return AppendText(dest, N, src);
}
