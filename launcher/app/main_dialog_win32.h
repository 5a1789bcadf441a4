#pragma once
// The launcher's main dialog (template 101): news pane, the buttons that start
// the game and its helper programs, and the three saved check boxes.
#include <windows.h>

#include "base/install_record.h"
#include "base/launcher_config.h"

// The dialog procedure; the creation parameter is the run's LauncherSession
// (launcher_session_win32.h), which must outlive the dialog.
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Relabels the start button and disables what cannot be used yet: without
// DirectX 9.0c (directXReady, the start-up probe's answer), or before the
// game is installed. Decided once, at start-up.
void ApplyInstallMode(HWND dialog, const LauncherConfig& config, const InstallRecord& record,
                      bool directXReady);

// The cursor of the home-page picture: cursor 106 of the system help program,
// the arrow when that program cannot be loaded, null when it has no such cursor.
HCURSOR LoadHandCursor();
