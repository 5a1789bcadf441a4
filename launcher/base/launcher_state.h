#pragma once
// The three check boxes of the main dialog, kept between runs in launchar.dat
// (three bytes, 0 or 1, in this order) inside the data directory.
#include <cstddef>

#include "base/path_join.h"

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
// trailing backslash so that a file name can be appended; isLeadByte is the
// test of the code page both are in. Returns false (dest empty) when it would
// not fit.
bool ChooseDataDirectory(const char* installPath, const char* tempPath, char* dest,
                         std::size_t size, LeadByteTest isLeadByte);
