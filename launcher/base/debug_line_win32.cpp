#include "base/debug_line_win32.h"

#include <windows.h>

#include <string>

void WriteDebugLine(std::wstring_view line) {
    std::wstring text = L"launcher: ";
    text.append(line);
    text += L'\n';
    OutputDebugStringW(text.c_str());
}
