#include "core/failure_report.h"

#include "fixed_text.h"
#include "core/last_failure.h"
#include "core/report_route.h"
#include "core/result_text.h"

namespace {
const char kLocationFormat[] = "\n\n場所: %s (%d 行目)";
const char kSystemErrorFormat[] = "システムの呼び出しが失敗しました (エラー コード %lu)。";

// The location follows the message text in every report.
void AppendLocation(int32_t line, const char* file, char (&message)[kMessageAreaSize]) {
    char location[kLocationAreaSize];
    FormatText(location, sizeof location, kLocationFormat, file, static_cast<int>(line));
    AppendText(message, location);
}
}  // namespace

void ComposeFailureText(int32_t code, int32_t line, const char* file,
                        char (&message)[kMessageAreaSize]) {
    ResultText(code, message, kMessageAreaSize);
    AppendLocation(line, file, message);
}

void ComposeSystemErrorText(uint32_t error, int32_t line, const char* file,
                            char (&message)[kMessageAreaSize]) {
    FormatText(message, sizeof message, kSystemErrorFormat, static_cast<unsigned long>(error));
    AppendLocation(line, file, message);
}

uint32_t ReportSystemError(uint32_t error, int32_t line, const char* file) {
    char message[kMessageAreaSize];
    ComposeSystemErrorText(error, line, file, message);
    DeliverReport(kSoundReportMessageBox, message);
    return error;
}

namespace {

int32_t Report(int32_t code, int32_t line, const char* file, SoundReportChannel channel) {
    if (code == 0) return 0;
    char message[kMessageAreaSize];
    ComposeFailureText(code, line, file, message);
    DeliverReport(channel, message);
    RememberFailure(message);
    return code;
}

}  // namespace

int32_t ReportFailure(int32_t code, int32_t line, const char* file) {
    return Report(code, line, file, kSoundReportMessageBox);
}

int32_t TraceFailure(int32_t code, int32_t line, const char* file) {
    return Report(code, line, file, kSoundReportDebugOutput);
}
