/*
 * Prefixes a line, ends it with a newline and sends it to the debugger output.
 */
#include "base/debug_line_win32.h"

#include <windows.h>

#include <string>

#include "code_page_932_win32.h"

void WriteDebugLine(std::wstring_view line) {
    std::wstring text = L"launcher: ";
    text.append(line);
    text += L'\n';
    OutputDebugStringW(text.c_str());
}

// 932 text is decoded to UTF-16 first.
void WriteDebugLineOf932(std::string_view line) { WriteDebugLine(WideFrom932(line)); }
