#pragma once
// launcher.ini read with the platform's profile reader.
#include <windows.h>

#include "base/launcher_config.h"

// Reads ".\launcher.ini" from the current folder into config. Shows the
// missing-file message owned by owner and returns false (config untouched)
// when there is no file.
bool LoadLauncherConfig(HWND owner, LauncherConfig& config);
