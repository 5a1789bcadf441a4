#pragma once
// Code page 932, the code page of the launcher's own files (launcher.ini,
// update.ini) and of every limit that its fields and paths keep, whatever
// the system's code page is. Inside, the launcher works on UTF-16
// (common/code_page_932_win32.h decodes); these are the rules of the 932 bytes.
#include <cstddef>
#include <string_view>

// True when byte starts a double-byte character of code page 932.
bool IsLeadByte932(unsigned char b);

// The bytes text takes as code page 932: one for ASCII and the other single
// bytes of 932 (half-width katakana, and the few bytes that decode into the
// private use area), two for every other UTF-16 unit. A character that 932
// cannot spell ("한", "ü") counts as a double-byte character would, and one
// beyond the BMP as two: so a path made of 932 text measures exactly its 932
// bytes, as on a Japanese system, and any other path has a measure of the
// same scale that the limits of the launcher's fields apply to.
std::size_t Width932(std::wstring_view text);
