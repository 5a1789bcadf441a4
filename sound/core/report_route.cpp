/*
 * Holds the game's report callback atomically and sends each report to it, or else to a message
 * box or the debugger output by channel.
 */
#include "core/report_route.h"

#include <atomic>

#include "core/game_boundary.h"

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
        // Depth is 0 during the callback, so its library calls count as the game's.
        game_boundary::InGameCode game;
        callback(channel, text);
    } else if (channel == kSoundReportMessageBox) {
        // The box's message loop runs the game's window procedures.
        game_boundary::InGameCode game;
        ShowReportMessageBox(text, kReportCaption);
    } else {
        WriteDebuggerOutput(text);
    }
}
