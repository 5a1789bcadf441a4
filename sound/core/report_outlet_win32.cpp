// The platform's outlets of the library's reports.
#include <windows.h>

#include <string>

#include "core/failure_report.h"

namespace {

// The library's texts are code page 932 on every system: the box shows them
// in UTF-16, so that a system of another code page shows them as written.
std::wstring WideFrom932(const char* text) {
    int length = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    if (length <= 1) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, text, -1, &wide[0], length);
    wide.pop_back();
    return wide;
}

}  // namespace

void ShowReportMessageBox(const char* text, const char* caption) {
    MessageBoxW(nullptr, WideFrom932(text).c_str(), WideFrom932(caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }
