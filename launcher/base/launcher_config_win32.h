#pragma once
// launcher.ini of the program's folder, read in any form that editors save
// (UTF-8 or UTF-16 by its byte-order mark, code page 932 without one) on a
// system of any code page (profile_file_win32.h).
#include <windows.h>

#include "base/launcher_config.h"

// Reads ".\launcher.ini" from the current folder into config. Shows the
// missing-file message owned by owner and returns false (config untouched)
// when there is no file, or one that cannot be read or is larger than a
// profile file may be.
bool LoadLauncherConfig(HWND owner, LauncherConfig& config);
