#pragma once
// Path text in the ANSI code page 932, where the trail byte of a double-byte
// character may be 0x5C, the backslash. Every "does it end with a separator"
// question and every folder + name join of the launcher goes through here.
#include <cstddef>

// True when b starts a double-byte character in code page 932.
bool IsLeadByte932(unsigned char b);

// The last real backslash of text (not a trail byte), or nullptr.
const char* FindLastBackslash(const char* text);

// True when the last character of text is a real backslash.
bool EndsWithBackslash(const char* text);

// dest = folder, a backslash unless folder is empty or already ends with one,
// then name. Returns false and leaves dest empty when the result would not fit:
// a cut path could name a different file.
bool JoinPath(char* dest, std::size_t size, const char* folder, const char* name);
