#pragma once
#include "base/install_record.h"

// Starts the Windows Installer maintenance run of the installed game:
// MsiExec.exe /I<install_id of record>.
void RunUninstaller(const InstallRecord& record);
