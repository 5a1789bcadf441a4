#include "core/report_route.h"

#include <atomic>

namespace {
std::atomic<SoundReportCallback> routeCallback{nullptr};
}

const char kReportCaption[] = "サウンドエラー";

SoundReportCallback SOUND_CALL SetReportCallback(SoundReportCallback callback) {
    return routeCallback.exchange(callback);
}

void DeliverReport(SoundReportChannel channel, const char* text) {
    SoundReportCallback callback = routeCallback.load();
    if (callback != nullptr) {
        callback(channel, text);
    } else if (channel == kSoundReportMessageBox) {
        ShowReportMessageBox(text, kReportCaption);
    } else {
        WriteDebuggerOutput(text);
    }
}
