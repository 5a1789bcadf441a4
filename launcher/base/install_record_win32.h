#pragma once
// The install record read from the registry of this machine.
#include <cstddef>
#include <string>

#include "base/install_record.h"

// Reads one string value of the install key of appName (launcher.ini's, 932
// text): empty when the key or value is missing, not a string, or too long
// for a field of fieldSize bytes.
std::wstring ReadInstallValue(const char* appName, const wchar_t* valueName, std::size_t fieldSize);
// Fills record from the install key of appName.
void ReadInstallRecord(const char* appName, InstallRecord& record);
