#pragma once
// The install record read from the registry of this machine.
#include <cstddef>

#include "base/install_record.h"

// Reads one string value of the install key of appName (launcher.ini's) into
// dest (always terminated; empty when the key or value is missing, not a
// string, or longer than dest).
void ReadInstallValue(const char* appName, const char* valueName, char* dest, std::size_t size);
// Fills record from the install key of appName.
void ReadInstallRecord(const char* appName, InstallRecord& record);
