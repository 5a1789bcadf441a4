// The platform's outlets of the library's reports.
#include <windows.h>

#include "code_page_932_win32.h"
#include "core/failure_report.h"

// The library's texts are code page 932 on every system: the box shows them
// in UTF-16, so that a system of another code page shows them as written.
void ShowReportMessageBox(const char* text, const char* caption) {
    MessageBoxW(nullptr, WideFrom932(text).c_str(), WideFrom932(caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }
