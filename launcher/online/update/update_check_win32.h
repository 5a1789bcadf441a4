#pragma once
// The online update (command 1013 of the main dialog): fetch update.ini from
// the update address of launcher.ini, compare its version with the
// launcher's own, and when they differ fetch the update program, check that
// it is the publisher's, start it and close the launcher.
#include <windows.h>

#include "base/launcher_config.h"
#include "online/download/download_dialog_win32.h"

// The addresses, the own version and the roads of trust come from config.
void CheckForUpdate(HWND mainDialog, const LauncherConfig& config, const DownloadSetup& downloads);
