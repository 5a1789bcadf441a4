#pragma once
// DownloadFile: fetches one URL into one local file behind the small modal
// progress dialog (template 115). The transfer starts with the dialog's first
// timer message, so the dialog is on screen before the network work blocks
// the thread; there is no cancel. Failures are shown in message boxes owned
// by the dialog, with the texts and captions players know.
#include <windows.h>

#include "online/transfer_pace.h"

// What the downloads of a run are made with, besides their addresses and files.
struct DownloadSetup {
    HINSTANCE instance;             // the module that holds dialog template 115
    const char* userAgent;          // the agent name of every request
    PaceRule pace = kLauncherPace;  // the pace a download must keep from its request on
};

// Returns true when the whole file arrived; the full bar is then shown for a
// moment before the dialog ends. A URL or a path longer than 255 bytes is
// refused before any network or file access: a cut one would name another
// file. The URL then gets the connection message ("open error"), the path the
// message that names it ("file write error"), owned by owner. A transfer that
// falls below pace fails like a stalled one. Not re-entrant; the owner is
// disabled while the dialog runs.
bool DownloadFile(HWND owner, const char* url, const char* path, const DownloadSetup& setup);
