#pragma once
// The three check boxes of the main dialog, kept between runs in launchar.dat
// (three bytes, 0 or 1, in this order) inside the data directory.
#include <cstddef>

struct LauncherState {
    unsigned char refreshNewsAtStart;  // check box 1007
    unsigned char fullScreen;          // check box 1016
    unsigned char hardwareCheck;       // check box 1017
};

extern LauncherState launcherState;

inline constexpr char kStateFileName[] = "launchar.dat";

// Reads up to three bytes of the file; missing bytes (or a missing file) are clear.
LauncherState ReadStateFile(const char* path);

// Writes exactly three bytes, 0 or 1. Returns false when the file cannot be written.
bool WriteStateFile(const char* path, const LauncherState& state);

// The data directory for the given install folder and temporary folder, with a
// trailing backslash so that a file name can be appended. Returns false (dest
// empty) when it would not fit.
bool ChooseDataDirectory(const char* installPath, const char* tempPath, char* dest,
                         std::size_t size);

#ifdef _WIN32
#include <windows.h>
// install_path when the game is installed, else the user's temporary folder.
bool DataDirectory(char* dest, std::size_t size);
// Reads launchar.dat and ticks the check boxes 1007, 1016, 1017 of dialog.
void LoadLauncherState(HWND dialog);
// Reads the check boxes of dialog and writes launchar.dat; silent on failure.
void SaveLauncherState(HWND dialog);
#endif
