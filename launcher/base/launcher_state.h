#pragma once
// The three check boxes of the main dialog, kept between runs in launchar.dat
// (three bytes, 0 or 1, in this order) inside the data directory.
#include <cstdio>

struct LauncherState {
    unsigned char refreshNewsAtStart;  // check box 1007
    unsigned char fullScreen;          // check box 1016
    unsigned char hardwareCheck;       // check box 1017
};

inline constexpr wchar_t kStateFileName[] = L"launchar.dat";

// Reads up to three bytes of file (null: no file); missing bytes are clear.
LauncherState ReadStateFile(std::FILE* file);

// Writes exactly three bytes, 0 or 1, into file (opened for binary writing;
// null: it could not be) and closes it. Returns false when the bytes could
// not be written.
bool WriteStateFile(std::FILE* file, const LauncherState& state);
