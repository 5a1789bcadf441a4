#pragma once
// The data directory of this machine (data_directory.h).
#include <cstddef>
#include <string>

#include "base/install_record.h"

// install_path of record when the game is installed, else the user's
// temporary folder. False when it does not fit a field of size bytes.
bool DataDirectory(const InstallRecord& record, std::wstring& dest, std::size_t size);
