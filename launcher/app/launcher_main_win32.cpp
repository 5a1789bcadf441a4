// The launcher's entry: run from the program's own folder, then either start
// the Windows Installer maintenance run ("uninstall") or show the main dialog.
#include <windows.h>

#include "app/command_line.h"
#include "app/launcher_session_win32.h"
#include "app/main_dialog_win32.h"
#include "base/install_record_win32.h"
#include "base/launcher_config_win32.h"
#include "online/browser/control_host_win32.h"
#include "resources/resource_ids.h"
#include "shell/uninstaller_win32.h"

namespace {

// Every relative path of the launcher (launcher.ini, .\setup, setting.exe,
// directx\dxsetup.exe) is taken from the folder the program lies in. That
// folder is entered by its UTF-16 name: the ANSI name loses the characters
// outside the system's code page, and such a folder could not be entered.
void EnterProgramFolder() {
    constexpr DWORD kRoom = 256;
    wchar_t programPath[kRoom];
    DWORD length = GetModuleFileNameW(nullptr, programPath, kRoom);
    // A name that filled the buffer may be cut: a cut folder could be another
    // folder, so the current one is kept instead.
    if (length == 0 || length >= kRoom) return;
    wchar_t folder[kRoom];
    if (ProgramFolder(programPath, folder, kRoom)) SetCurrentDirectoryW(folder);
}

void RunUninstallRoad(LauncherSession& session) {
    LoadLauncherConfig(nullptr, session.config);
    ReadInstallRecord(session.config.appName, session.record);
    RunUninstaller(session.record);
}

// The main dialog hosts the news browser: the host is set up, the main
// template converted and run modal. Without the host, the template, or when
// the browser cannot be created, no dialog appears.
void RunDialogRoad(LauncherSession& session) {
    // The probe's time passes while the dialog is made.
    session.directXProbe.Start();
    HostTemplate mainTemplate;
    if (SetUpControlHost(session.instance) &&
        LoadHostTemplate(session.instance, IDD_MAIN, mainTemplate)) {
        // The wide call: the template's texts reach the controls as written.
        DialogBoxIndirectParamW(session.instance, mainTemplate.dialog, nullptr, MainDialogProc,
                                reinterpret_cast<LPARAM>(&session));
        FreeHostTemplate(mainTemplate);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LauncherSession session(instance);
    EnterProgramFolder();
    if (IsUninstallArgument(SkipProgramName(GetCommandLineW()))) {
        RunUninstallRoad(session);
    } else {
        RunDialogRoad(session);
    }
    return 0;
}
