/*
 * Composes the text of a nonzero result code followed by the source file and line where it
 * happened, then delivers it either as a message box (ReportFailure) or as debugger output
 * (TraceFailure); both return the code unchanged, and 0 reports nothing.
 */
#include "failure_report.h"

#include "fixed_text.h"
#include "report_route.h"
#include "result_text.h"

namespace {
// Appended after the result's text; filled with the file name, then the line.
const char kLocationFormat[] = "\n\n場所: %s (%d 行目)";
}

void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]) {
    char location[kLocationAreaSize];
    ResultText(code, message, kMessageAreaSize);
    FormatText(location, sizeof location, kLocationFormat, file, static_cast<int>(line));
    AppendText(message, location);
}

int32_t ReportFailure(int32_t code, int32_t line, const char* file) {
    // Success passes through silently; any other code comes back as given, so callers can return
    // the call's result directly.
    if (code == 0) return 0;
    char message[kMessageAreaSize];
    ComposeFailureText(code, line, file, message);
    DeliverReport(kReportMessageBox, message);
    return code;
}

int32_t TraceFailure(int32_t code, int32_t line, const char* file) {
    if (code == 0) return 0;
    char message[kMessageAreaSize];
    ComposeFailureText(code, line, file, message);
    DeliverReport(kReportDebugOutput, message);
    return code;
}
