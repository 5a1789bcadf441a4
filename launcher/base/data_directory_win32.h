#pragma once
// The data directory of this machine (data_directory.h).
#include <cstddef>

#include "base/install_record.h"

// install_path of record when the game is installed, else the user's
// temporary folder. False when it does not fit dest.
bool DataDirectory(const InstallRecord& record, char* dest, std::size_t size);
