#pragma once
// Where the game was installed and its installer identity, as the game's
// installer left them in the registry. The launcher only reads them.
#include <cstddef>

struct InstallRecord {
    char install_path[1024];  // empty: the game is not installed
    char install_id[128];
};

// Builds the install key path "SOFTWARE\velmora\" + appName into dest.
// Returns false (dest empty) when it does not fit: a cut key could name
// another game's key.
bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size);

// How a registry query of one value into a field ended.
struct ValueQuery {
    bool succeeded;     // false also when the value did not fit ("more data")
    bool isString;      // REG_SZ or REG_EXPAND_SZ
    std::size_t bytes;  // the byte count the query reported
};

// Keeps the value that query wrote into field (size bytes) when it fits there
// with its terminator, adding the terminator when the value was stored
// without one; otherwise leaves the field empty. A value stored without
// terminator that fills the field exactly does not fit: cut by one
// character it would be another path or identity.
void KeepValueIfItFits(char* field, std::size_t size, const ValueQuery& query);
