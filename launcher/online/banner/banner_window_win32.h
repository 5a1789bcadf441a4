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

#include "base/dialog_background_win32.h"
#include "base/install_record.h"
#include "base/launcher_config.h"
#include "online/browser/browser_pane_win32.h"
#include "online/download/download_dialog_win32.h"
#include "online/banner/gif_header.h"
#include "resources/resource_ids.h"

// What the banner keeps for the whole run. It reads the cm switch and the
// publisher of config and the install_path of record whenever it is used:
// the main dialog's start-up fills both before the banner is first used.
struct Banner {
    Banner(const LauncherConfig& config, const InstallRecord& record)
        : config(config), record(record) {}
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    const LauncherConfig& config;
    const InstallRecord& record;
    HWND window = nullptr;  // null until CreateBanner has run, and once it is destroyed
    BrowserPane pane = {IDC_BANNER_PANE, nullptr};
    // The picture's size: 0 x 0 until a GIF header has been read, then kept
    // while cm.gif is missing or no GIF.
    GifSize pictureSize = {0, 0};
    DialogBackground background;
};

// Creates the window (template 120 of instance) hidden, then shows it when a
// valid cm.gif is already there. The last step of the main dialog's start-up.
void CreateBanner(Banner& banner, HINSTANCE instance, HWND mainDialog);

// Downloads cm.gif, then shows it; a failed download leaves the banner as it was.
void RefreshBanner(Banner& banner, const DownloadSetup& downloads, HWND mainDialog);

// Reads the picture's size from cm.gif (kept when the file is no GIF),
// loads cm.htm into the banner and places the window.
void ShowBanner(Banner& banner, HWND mainDialog);

// Places the window above the main dialog, scaled for the dialog's DPI
// (online/banner_placement.h): shown for a picture of positive size that
// fits the work area of the dialog's monitor, hidden otherwise. Run whenever
// the main dialog moves or its DPI changes.
void PositionBanner(const Banner& banner, HWND mainDialog);
