#pragma once
// Paths in UTF-16, as the system's wide calls take them. In code page 932
// the trail byte of a character may be 0x5C, the backslash (表 is 0x95 0x5C):
// text from the launcher's 932 files is decoded before it becomes part of a
// path, so no trail byte is ever taken for a separator, and a folder named
// in any script ("한국어ü") is a path like any other. Every "does it end with
// a separator" question and every folder + name join of the launcher goes
// through here.
//
// The launcher's paths keep the limits of its 932 fields: a path fits a
// field of size bytes when its 932 measure (Width932, code_page_932.h) is at
// most size - 1; a path with characters that 932 cannot spell counts each of
// them as two bytes.
#include <cstddef>
#include <string>
#include <string_view>

// True when the last character of text is a backslash.
bool EndsWithBackslash(std::wstring_view text);

// dest = folder, a backslash unless folder is empty or already ends with one,
// then name. Returns false and leaves dest empty when the result would not
// fit a field of size bytes: a cut path could name a different file.
bool JoinPath(std::wstring& dest, std::size_t size, std::wstring_view folder,
              std::wstring_view name);

// True when text fits a field of size bytes as 932 text.
bool FitsField(std::wstring_view text, std::size_t size);
