#pragma once
// The data directory, where launchar.dat and news.htm are kept: install_path
// when the game is installed, else the user's temporary folder. File names
// are appended to it directly, so it always ends in a separator.
#include <cstddef>

#include "base/path_join.h"

// The data directory for the given install folder and temporary folder, with a
// trailing backslash so that a file name can be appended; isLeadByte is the
// test of the code page both are in. Returns false (dest empty) when it would
// not fit.
bool ChooseDataDirectory(const char* installPath, const char* tempPath, char* dest,
                         std::size_t size, LeadByteTest isLeadByte);
