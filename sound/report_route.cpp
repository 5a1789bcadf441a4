/*
 * Sends each report to the callback installed by SetReportCallback; with none installed,
 * message-box reports go to a message box under kReportCaption and all others to the debugger
 * output.
 */
#include "report_route.h"

#include <atomic>

namespace {
std::atomic<ReportCallback> routeCallback{nullptr};
}

const char kReportCaption[] = "サウンドエラー";

ReportCallback SOUND_CALL SetReportCallback(ReportCallback callback) {
    // Returns the previous callback so a caller can put it back; passing nullptr restores the
    // default routing.
    return routeCallback.exchange(callback);
}

void DeliverReport(ReportChannel channel, const char* text) {
    ReportCallback callback = routeCallback.load();
    if (callback != nullptr) {
        callback(channel, text);
    } else if (channel == kReportMessageBox) {
        ShowReportMessageBox(text, kReportCaption);
    } else {
        WriteDebuggerOutput(text);
    }
}
