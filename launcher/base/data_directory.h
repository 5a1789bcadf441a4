#pragma once
// The data directory, where launchar.dat and news.htm are kept: install_path
// when the game is installed, else the user's temporary folder. File names
// are appended to it directly, so it always ends in a separator.
#include <cstddef>
#include <string>
#include <string_view>

// The data directory for the given install folder and temporary folder, with
// a trailing backslash so that a file name can be appended. Returns false
// (dest empty) when it would not fit a field of size bytes (path_join.h).
bool ChooseDataDirectory(std::wstring_view installPath, std::wstring_view tempPath,
                         std::wstring& dest, std::size_t size);
