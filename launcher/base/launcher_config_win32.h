#pragma once
// launcher.ini of the program's folder, read as code page 932 text on a
// system of any code page (profile_file_win32.h).
#include <windows.h>

#include "base/launcher_config.h"

// Reads ".\launcher.ini" from the current folder into config. Shows the
// missing-file message owned by owner and returns false (config untouched)
// when there is no file.
bool LoadLauncherConfig(HWND owner, LauncherConfig& config);
