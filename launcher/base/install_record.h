#pragma once
// Where the game was installed and its installer identity, as the game's
// installer left them in the registry. The launcher only reads them, as the
// registry stores them: UTF-16, so an install folder named in any script
// ("한국어ü") is found on a system of any code page.
#include <cstddef>
#include <string>

// The fields' sizes in bytes of 932 text, terminator included (path_join.h).
inline constexpr std::size_t kInstallPathSize = 1024;
inline constexpr std::size_t kInstallIdSize = 128;

struct InstallRecord {
    std::wstring install_path;  // empty: the game is not installed
    std::wstring install_id;
};

// Builds the install key path "SOFTWARE\velmora\" + appName (932 text, as
// launcher.ini holds it) into dest. Returns false (dest empty) when it does
// not fit: a cut key could name another game's key.
bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size);

// How a registry query of one value into a buffer of UTF-16 units ended.
struct ValueQuery {
    bool succeeded;     // false also when the value did not fit ("more data")
    bool isString;      // REG_SZ or REG_EXPAND_SZ
    std::size_t units;  // the UTF-16 units the query wrote
};

// The value that query left in buffer, up to its first terminator, when it is
// a string that fits a field of fieldSize bytes with its terminator;
// otherwise "": cut by one character it would be another path or identity.
std::wstring KeptValue(const wchar_t* buffer, const ValueQuery& query, std::size_t fieldSize);
