#pragma once
// The install record read from the registry of this machine.
#include <cstddef>

#include "base/install_record.h"

// Reads one string value of the install key into dest (always terminated;
// empty when the key or value is missing, not a string, or longer than dest).
void ReadInstallValue(const char* valueName, char* dest, std::size_t size);
// Fills installRecord; needs launcherConfig.appName.
void ReadInstallRecord();
