#include "base/install_record_win32.h"

#include <windows.h>

void ReadInstallValue(const char* appName, const char* valueName, char* dest, std::size_t size) {
    if (size == 0) return;
    dest[0] = '\0';
    char keyPath[256];
    if (!BuildInstallKeyPath(appName, keyPath, sizeof keyPath)) return;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(size);
    LONG result =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(dest), &bytes);
    RegCloseKey(key);
    KeepValueIfItFits(dest, size,
                      {result == ERROR_SUCCESS, type == REG_SZ || type == REG_EXPAND_SZ, bytes});
}

void ReadInstallRecord(const char* appName, InstallRecord& record) {
    ReadInstallValue(appName, "install_path", record.install_path, sizeof record.install_path);
    ReadInstallValue(appName, "install_id", record.install_id, sizeof record.install_id);
}
