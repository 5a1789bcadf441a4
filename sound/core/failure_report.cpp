#include "core/failure_report.h"

#include "fixed_text.h"
#include "core/last_failure.h"
#include "core/report_route.h"
#include "core/result_text.h"

namespace {
const char kLocationFormat[] = "\n\n場所: %s (%d 行目)";
}  // namespace

void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]) {
    char location[kLocationAreaSize];
    ResultText(code, message, kMessageAreaSize);
    FormatText(location, sizeof location, kLocationFormat, file, static_cast<int>(line));
    AppendText(message, location);
}

namespace {

int32_t Report(int32_t code, int32_t line, const char* file, SoundReportChannel channel) {
    if (code == 0) return 0;
    char message[kMessageAreaSize];
    ComposeFailureText(code, line, file, message);
    RememberFailure(message);
    DeliverReport(channel, message);
    return code;
}

}  // namespace

int32_t ReportFailure(int32_t code, int32_t line, const char* file) {
    return Report(code, line, file, kSoundReportMessageBox);
}

int32_t TraceFailure(int32_t code, int32_t line, const char* file) {
    return Report(code, line, file, kSoundReportDebugOutput);
}
