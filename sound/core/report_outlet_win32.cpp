// The platform's outlets of the library's reports.
#include <windows.h>

#include "core/failure_report.h"

void ShowReportMessageBox(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }
