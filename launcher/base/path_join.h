#pragma once
// Path text in an ANSI code page. In a double-byte code page such as 932 the
// trail byte of a character may be 0x5C, the backslash; in a single-byte page
// such as 1252 the same bytes are letters of their own (é is 0xE9, a lead byte
// in 932). Every "does it end with a separator" question and every folder +
// name join of the launcher goes through here, with the lead-byte test of the
// code page the text is in: on Windows, the system's own.
#include <cstddef>

// True when byte starts a double-byte character in the text's code page.
using LeadByteTest = bool (*)(unsigned char byte);

// The lead-byte test of code page 932.
bool IsLeadByte932(unsigned char b);

// The last real backslash of text (not a trail byte), or nullptr.
const char* FindLastBackslash(const char* text, LeadByteTest isLeadByte);

// True when the last character of text is a real backslash.
bool EndsWithBackslash(const char* text, LeadByteTest isLeadByte);

// dest = folder, a backslash unless folder is empty or already ends with one,
// then name. Returns false and leaves dest empty when the result would not fit:
// a cut path could name a different file.
bool JoinPath(char* dest, std::size_t size, const char* folder, const char* name,
              LeadByteTest isLeadByte);
