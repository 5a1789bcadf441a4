#pragma once
// DownloadFile: fetches one URL into one local file behind the small modal
// progress dialog (template 115). The transfer starts with the dialog's first
// timer message, so the dialog is on screen before the network work blocks
// the thread; there is no cancel. Failures are shown in message boxes owned
// by the dialog, with the texts and captions players know.
#include <windows.h>

#include <string>

#include "online/transport/http_download_win32.h"
#include "online/transport/transfer_pace.h"

// What the downloads of a run are made with, besides their addresses and files.
struct DownloadSetup {
    HINSTANCE instance;  // the module that holds dialog template 115
    // The agent name of every request, 932 bytes of launcher.ini handed to
    // WinINet as they are. WinINet carries a header through the system's code
    // page: bytes that it cannot hold (a non-ASCII name on code page 936 or
    // 65001) reach the server altered.
    const char* userAgent;
    PaceRule pace = kLauncherPace;  // the pace a download must keep from its request on
};

// Fetches url (932 text of launcher.ini or update.ini) into path. Returns
// true when the whole file arrived; the full bar is then shown for a moment
// before the dialog ends. A URL longer than 255 bytes, or a path longer than
// 255 bytes as 932 text (path_join.h), is refused before any network or file
// access: a cut one would name another file. The URL then gets the
// connection message ("open error"), the path the message that names it
// ("file write error"), owned by owner. A transfer that falls below pace
// fails like a stalled one. rules say whether the download resumes and may
// follow a redirect from https to http (http_download_win32.h). Not
// re-entrant; the owner is disabled while the dialog runs.
bool DownloadFile(HWND owner, const char* url, const std::wstring& path, const DownloadSetup& setup,
                  const TransferRules& rules = {});

// The same into path, while the messages name shownPath: for a download
// into a temporary file that the caller makes into shownPath (the news page).
bool DownloadFile(HWND owner, const char* url, const std::wstring& path,
                  const std::wstring& shownPath, const DownloadSetup& setup,
                  const TransferRules& rules = {});

// The message for a local file that cannot be written: path followed by
// " を出力用にｵｰﾌﾟﾝできません", owned by owner.
void ShowCannotWrite(HWND owner, const std::wstring& path);
