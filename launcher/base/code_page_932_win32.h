#pragma once
// The one place where the launcher's text passes between code page 932 (its
// files, its fields) and UTF-16 (every call into the system). The system's
// own code page takes no part: a launcher started on a system of code page
// 1252, 936 or 65001 reads and shows its 932 text as a Japanese one does.
#include <string>
#include <string_view>

// text, code page 932 bytes, as UTF-16 ("" for "").
std::wstring WideFrom932(std::string_view text);

// text as code page 932 bytes; a character that 932 cannot spell becomes "?".
std::string Cp932FromWide(std::wstring_view text);
