#pragma once
// launchar.dat in this machine's data directory, through the check boxes of
// the main dialog.
#include <windows.h>

#include <cstddef>

#include "base/launcher_state.h"

// install_path when the game is installed, else the user's temporary folder.
bool DataDirectory(char* dest, std::size_t size);
// Reads launchar.dat and ticks the check boxes 1007, 1016, 1017 of dialog.
void LoadLauncherState(HWND dialog);
// Reads the check boxes of dialog and writes launchar.dat; silent on failure.
void SaveLauncherState(HWND dialog);
