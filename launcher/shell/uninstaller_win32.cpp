/*
 * Starts MsiExec through the shell with /I and the record's install id, without waiting for it.
 */
#include "shell/uninstaller_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "fixed_text.h"

void RunUninstaller(const InstallRecord& record) {
    char parameters[1024];
    FormatText(parameters, sizeof parameters, "/I%s", record.install_id);
    ShellExecuteA(nullptr, "open", "MsiExec.exe", parameters, nullptr, SW_SHOWNORMAL);
}
