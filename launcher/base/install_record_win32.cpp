/*
 * Reads the install record's values from the install key under HKEY_LOCAL_MACHINE. The key is
 * opened by its 932 path decoded to UTF-16.
 */
#include "base/install_record_win32.h"

#include <windows.h>

#include <vector>

#include "code_page_932_win32.h"

std::wstring ReadInstallValue(const char* appName, const wchar_t* valueName,
                              std::size_t fieldSize) {
    char keyPath[256];
    // A key path that does not fit gives an empty value rather than a cut key.
    if (!BuildInstallKeyPath(appName, keyPath, sizeof keyPath)) return std::wstring();
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideFrom932(keyPath).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return std::wstring();
    // Every character takes at least one byte of the field: a value that fits
    // it fits this many units.
    std::vector<wchar_t> buffer(fieldSize);
    DWORD type = 0;
    // This is the buffer's size in bytes. The query writes back the byte count it stored.
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    LONG result = RegQueryValueExW(key, valueName, nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    // The key is closed before the result is judged, whatever the query returned.
    RegCloseKey(key);
    // The reported byte count is passed on as UTF-16 units, half the bytes.
    return KeptValue(
        buffer.data(),
        {result == ERROR_SUCCESS, type == REG_SZ || type == REG_EXPAND_SZ, bytes / sizeof(wchar_t)},
        fieldSize);
}

void ReadInstallRecord(const char* appName, InstallRecord& record) {
    record.install_path = ReadInstallValue(appName, L"install_path", kInstallPathSize);
    record.install_id = ReadInstallValue(appName, L"install_id", kInstallIdSize);
}
