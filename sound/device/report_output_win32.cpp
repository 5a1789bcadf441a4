/*
 * Sends report text either to a modal warning box or to the debugger output.
 */
#include <windows.h>

#include "core/report_route.h"

void ShowReportMessageBox(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void WriteDebuggerOutput(const char* text) { OutputDebugStringA(text); }
