#pragma once
// launcher.ini read with the platform's profile reader.
#include <windows.h>

#include "base/launcher_config.h"

// Reads ".\launcher.ini" from the current folder into launcherConfig. Shows the
// missing-file message owned by owner and returns false when there is no file.
bool LoadLauncherConfig(HWND owner);
