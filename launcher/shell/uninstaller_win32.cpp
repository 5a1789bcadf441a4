#include "shell/uninstaller_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

void RunUninstaller(const InstallRecord& record) {
    std::wstring parameters = L"/I" + record.install_id;
    ShellExecuteW(nullptr, L"open", L"MsiExec.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}
