/*
 * Wraps the system ANSI code page (CP_ACP): a lead-byte test, and a conversion of terminated
 * narrow text to UTF-16.
 */
#include "base/system_code_page_win32.h"

#include <windows.h>

bool IsSystemLeadByte(unsigned char b) { return IsDBCSLeadByteEx(CP_ACP, b) != FALSE; }

bool SystemTextToWide(const char* text, std::wstring& wide) {
    // Length -1 makes the count include the terminator, so "ab" gives 3.
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide.assign(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length) != length) return false;
    wide.pop_back();  // the terminator, which the string keeps itself
    return true;
}
