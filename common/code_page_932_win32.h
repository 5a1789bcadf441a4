#pragma once
// The one place where text passes between code page 932 and UTF-16 (every
// call into the system), for both deliverables: the launcher's files and
// fields are 932 text, and so are the sound library's reports. The system's
// own code page takes no part: on a system of code page 1252, 936 or 65001
// that text reads as on a Japanese one.
#include <string>
#include <string_view>

// text, code page 932 bytes, as UTF-16 ("" for "").
std::wstring WideFrom932(std::string_view text);

// text as code page 932 bytes; a character that 932 cannot spell becomes "?".
std::string Cp932FromWide(std::wstring_view text);
