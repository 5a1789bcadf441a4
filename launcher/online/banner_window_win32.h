#pragma once
// The advertising banner: a borderless popup owned by the main dialog, just
// above it, whose whole face is a browser showing the local page cm.htm. The
// picture cm.gif comes from the publisher's web server; its GIF header gives
// the window its size. Everything here does nothing while the cm switch of
// launcher.ini is off.
//
// The banner files lie in the banner folder: install_path when the game is
// installed, else the launcher's own folder, with a separator added when the
// folder text lacks one.
#include <windows.h>

// Creates the window (template 120) hidden, then shows it when a valid
// cm.gif is already there. The last step of the main dialog's start-up.
void CreateBanner(HINSTANCE instance, HWND mainDialog);

// Downloads cm.gif, then shows it; a failed download leaves the banner as it was.
void RefreshBanner(HWND mainDialog);

// Reads the picture's size from cm.gif (kept when the file is no GIF),
// loads cm.htm into the banner and places the window.
void ShowBanner(HWND mainDialog);

// Places the window above the main dialog: shown for a picture of positive
// size that fits the work area of the dialog's monitor, hidden otherwise.
// Run whenever the main dialog moves.
void PositionBanner(HWND mainDialog);
