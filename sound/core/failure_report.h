#pragma once
// The one way the library checks the result of a DirectSound or COM call: the
// call site hands over the result with its own source line and file name.
#include <cstdint>

#include "core/report_sites.h"

// Bytes of the report working area: the location text, then the message text.
constexpr uint32_t kLocationAreaSize = 256;
constexpr uint32_t kMessageAreaSize = 512;

// Writes the text of a report of code at line of file into message (the
// result text first, then the location), cut to kMessageAreaSize bytes.
void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]);

// 0 when code is 0. Otherwise shows the report to the player (a message box
// that blocks until closed, unless the game routed reports elsewhere) and
// returns code, so the caller takes its failure path.
int32_t ReportFailure(int32_t code, int32_t line, const char* file);

// The same check and text, written to the debugger output; never blocks.
int32_t TraceFailure(int32_t code, int32_t line, const char* file);

// The report of a failed system call: the text names error, the calling
// thread's last error code, then the location. Shown like ReportFailure's;
// returns error.
void ComposeSystemErrorText(uint32_t error, int32_t line, const char* file,
                            char (&message)[kMessageAreaSize]);
uint32_t ReportSystemError(uint32_t error, int32_t line, const char* file);

// The same for one of the library's fixed report sites.
inline int32_t ReportFailure(int32_t code, const ReportSite& site) {
    return ReportFailure(code, site.line, site.file);
}
inline int32_t TraceFailure(int32_t code, const ReportSite& site) {
    return TraceFailure(code, site.line, site.file);
}
inline uint32_t ReportSystemError(uint32_t error, const ReportSite& site) {
    return ReportSystemError(error, site.line, site.file);
}
