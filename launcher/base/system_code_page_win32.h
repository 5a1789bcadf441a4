#pragma once
// The system's ANSI code page, in which it hands the launcher every narrow
// text: paths from the registry, the temporary and current folders. It is
// 932 on the systems the launcher is made for, but need not be. Text passes
// between that code page and UTF-16 here.
#include <string>

// The lead-byte test of that code page, for the path helpers of path_join.h.
bool IsSystemLeadByte(unsigned char b);

// text, in that code page, as UTF-16 into wide; false when it does not convert.
bool SystemTextToWide(const char* text, std::wstring& wide);
