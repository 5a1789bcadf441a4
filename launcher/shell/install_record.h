#pragma once
// Where the game was installed and its installer identity, as the game's
// installer left them in the registry. The launcher only reads them.
#include <cstddef>

struct InstallRecord {
    char install_path[1024];  // empty: the game is not installed
    char install_id[128];
};

extern InstallRecord installRecord;

// Builds the install key path "SOFTWARE\velmora\" + appName into dest.
// Returns false (dest empty) when it does not fit: a cut key could name
// another game's key.
bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size);
