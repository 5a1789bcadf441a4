// The host build has no message box or debugger: reports go to standard error.
#include <cstdio>

#include "core/failure_report.h"

void ShowReportMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

void WriteDebuggerOutput(const char* text) { std::fprintf(stderr, "%s\n", text); }
