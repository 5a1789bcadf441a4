#pragma once
// The three check boxes of the main dialog, kept between runs in launchar.dat
// (three bytes, 0 or 1, in this order) inside the data directory.
struct LauncherState {
    unsigned char refreshNewsAtStart;  // check box 1007
    unsigned char fullScreen;          // check box 1016
    unsigned char hardwareCheck;       // check box 1017
};

inline constexpr char kStateFileName[] = "launchar.dat";

// Reads up to three bytes of the file; missing bytes (or a missing file) are clear.
LauncherState ReadStateFile(const char* path);

// Writes exactly three bytes, 0 or 1. Returns false when the file cannot be written.
bool WriteStateFile(const char* path, const LauncherState& state);
