#pragma once
// What the launcher keeps for the whole run, in one place: the program's
// instance handle, the records read at start-up (launcher.ini, the install
// record, the saved options), the news pane, the banner, the home-page
// picture and the start-up's DirectX probe. The entry makes it once; the main
// dialog gets it as its creation parameter and hands each feature what that
// feature needs, as arguments. Nothing here is released at process exit:
// each window releases its own pane while COM is still up
// (browser_pane_win32.h).
#include <windows.h>

#include "app/home_page_picture_win32.h"
#include "base/dialog_background_win32.h"
#include "base/install_record.h"
#include "base/launcher_config.h"
#include "base/launcher_state.h"
#include "online/banner/banner_window_win32.h"
#include "online/browser/browser_pane_win32.h"
#include "online/download/download_dialog_win32.h"
#include "resources/resource_ids.h"
#include "shell/directx_startup_probe_win32.h"

struct LauncherSession {
    explicit LauncherSession(HINSTANCE instance) : instance(instance) {}
    LauncherSession(const LauncherSession&) = delete;
    LauncherSession& operator=(const LauncherSession&) = delete;

    HINSTANCE instance;       // the dialog templates and the launcher's icon
    LauncherConfig config{};  // empty until launcher.ini has been read
    InstallRecord record{};   // empty until read: the game counts as not installed
    LauncherState state{};
    // Every download sends the agent name of config.
    DownloadSetup downloads{instance, config.userAgent};
    BrowserPane newsPane{IDC_NEWS_PANE, nullptr};
    Banner banner{config, record};
    DialogBackground background;  // of the main dialog
    HomePagePicture homePagePicture;
    // Started by the entry on the dialog's road; its answer sets the install mode.
    DirectXStartupProbe directXProbe;
};
