#pragma once
// Starts the Windows Installer maintenance run: MsiExec.exe /I<install_id>.
void RunUninstaller();
