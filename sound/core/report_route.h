#pragma once
// Where the library's failure reports go. By default a report is a message box
// and a trace is debugger output; the game may route both to a callback of its
// own instead (a game that must not block on a message box, or a test).
#include "sound_api.h"

// Routes every later report to callback; null restores the default. Returns
// the callback that was set before. May be called from any thread.
extern "C" SoundReportCallback SOUND_CALL SetReportCallback(SoundReportCallback callback);

// The caption of the library's message boxes.
extern const char kReportCaption[];

void DeliverReport(SoundReportChannel channel, const char* text);

// The platform's own outlets, used when no callback is set.
void ShowReportMessageBox(const char* text, const char* caption);
void WriteDebuggerOutput(const char* text);
