#pragma once
// launchar.dat of this machine, in the data directory (data_directory_win32.h).
#include "base/install_record.h"
#include "base/launcher_state.h"

// The saved options; all clear when the file is missing or its path does not fit.
LauncherState LoadLauncherState(const InstallRecord& record);
// Writes the options. A missing install folder is created first, one level
// only. Silent on failure.
void SaveLauncherState(const InstallRecord& record, const LauncherState& state);
