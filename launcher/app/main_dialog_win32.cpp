#include "app/main_dialog_win32.h"

#include <shellapi.h>

#include "app/launcher_main_win32.h"
#include "base/dialog_background_win32.h"
#include "base/install_record_win32.h"
#include "base/launcher_config_win32.h"
#include "base/launcher_state_win32.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "fixed_text.h"
#include "online/banner_window_win32.h"
#include "online/browser_pane_win32.h"
#include "online/news_pane_win32.h"
#include "online/update_check_win32.h"
#include "resources/resource_ids.h"
#include "shell/directx_probe_win32.h"
#include "shell/uninstaller_win32.h"

namespace {

constexpr char kInstallLabel[] = "ｹﾞｰﾑのｲﾝｽﾄｰﾙ";
constexpr char kDirectXCaption[] = "DirectXﾊﾞｰｼﾞｮﾝﾁｪｯｸ";
constexpr char kDirectXNeeded[] =
    "本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
    "本作のインストールの前に、DirectX9.0cをインストールして下さい。";
constexpr char kDirectXOffer[] =
    "本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
    "本作のインストールの前に、DirectX9.0cをインストールします。\n"
    "よろしければ「ＯＫ」ボタンをクリックしてください。";

DialogBackground background;

// Programs and documents are opened by the shell; the launcher never waits
// for them and does not look at the result.
void Open(const char* file) {
    ShellExecuteA(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL);
}

void Enable(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

// The game's own icon 101, else the launcher's icon; nothing when the game
// program cannot be loaded. The program is mapped as data: its code and
// imports are never loaded into the launcher.
void SetGameIcon(HWND dialog) {
    if (launcherConfig.exe[0] == '\0') return;
    HMODULE game = LoadLibraryExA(launcherConfig.exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (game == nullptr) return;
    HICON icon = nullptr;
    if (HICON own = LoadIconA(game, MAKEINTRESOURCEA(ID_GAME_PROGRAM_ICON))) icon = CopyIcon(own);
    FreeLibrary(game);
    if (icon == nullptr) icon = LoadIconA(launcherInstance, MAKEINTRESOURCEA(IDI_LAUNCHER));
    SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
}

void SetCaption(HWND dialog) {
    char caption[1024];
    FormatText(caption, sizeof caption, "%s    ver. %s", launcherConfig.appTitle,
               launcherConfig.version);
    SetWindowTextA(dialog, caption);
}

BOOL InitDialog(HWND dialog) {
    if (!LoadLauncherConfig(dialog)) {
        EndDialog(dialog, 0);
        return FALSE;
    }
    IUnknown* newsControl = AttachBrowserPane(newsPane, dialog);
    ReadInstallRecord();
    LoadLauncherState(dialog);
    SetCaption(dialog);
    SetGameIcon(dialog);
    if (launcherState.refreshNewsAtStart) {
        SendMessageA(dialog, WM_COMMAND, IDC_REFRESH, 0);
    } else {
        ShowNews(dialog);
    }
    ApplyInstallMode(dialog);
    SetClassLongPtrA(GetDlgItem(dialog, IDC_HOME_PAGE), GCLP_HCURSOR,
                     reinterpret_cast<LONG_PTR>(LoadHandCursor()));
    CreateBanner(launcherInstance, dialog);
    if (newsControl != nullptr) newsControl->Release();
    return FALSE;
}

void StartGame(HWND dialog) {
    if (IsDirectXReady()) {
        if (installRecord.install_path[0] == '\0') {
            Open(".\\setup");
            EndDialog(dialog, 0);
            return;
        }
        char path[1024];
        // A path cut to fit would name a different program: nothing is started.
        if (!JoinPath(path, sizeof path, installRecord.install_path, launcherConfig.exe,
                      IsSystemLeadByte))
            return;
        SaveLauncherState(dialog);
        Open(path);
        EndDialog(dialog, 0);
        return;
    }
    if (!launcherConfig.dxButton) {
        MessageBoxA(dialog, kDirectXNeeded, kDirectXCaption, MB_OK);
        return;
    }
    if (MessageBoxA(dialog, kDirectXOffer, kDirectXCaption, MB_OKCANCEL) == IDOK) {
        Open("directx\\dxsetup.exe");
        EndDialog(dialog, 0);
    }
}

void StartSettings() {
    if (installRecord.install_path[0] == '\0') {
        Open("setting.exe");
        return;
    }
    char path[1024];
    if (JoinPath(path, sizeof path, installRecord.install_path, "setting.exe", IsSystemLeadByte))
        Open(path);
}

// The publisher's web server: its root page.
void OpenHomePage() {
    char address[256];
    if (PublisherAddress(launcherConfig, "/", address, sizeof address)) Open(address);
}

void Command(HWND dialog, int id) {
    switch (id) {
        case IDC_START_GAME:
            StartGame(dialog);
            break;
        case IDC_SETTINGS:
            StartSettings();
            break;
        case IDC_UNINSTALL:
            RunUninstaller();
            EndDialog(dialog, 0);
            break;
        case IDC_DIRECTX_DIAGNOSTIC:
            Open("dxdiag.exe");
            break;
        case IDC_EXIT:
            EndDialog(dialog, 0);
            break;
        case IDC_HOME_PAGE:
            OpenHomePage();
            break;
        case IDC_REFRESH:
            RefreshNews(dialog);
            RefreshBanner(dialog);
            break;
        case IDC_ONLINE_UPDATE:
            CheckForUpdate(dialog);
            break;
        default:
            break;
    }
}

}  // namespace

void ApplyInstallMode(HWND dialog) {
    bool installed = installRecord.install_path[0] != '\0';
    if (!IsDirectXReady()) {
        SetDlgItemTextA(dialog, IDC_START_GAME, kInstallLabel);
        for (int id :
             {IDC_ONLINE_UPDATE, IDC_UNINSTALL, IDC_SETTINGS, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK})
            Enable(dialog, id, false);
        if (installed) Enable(dialog, IDC_UNINSTALL, true);
    } else if (!installed) {
        SetDlgItemTextA(dialog, IDC_START_GAME, kInstallLabel);
        for (int id :
             {IDC_ONLINE_UPDATE, IDC_UNINSTALL, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK, IDC_SETTINGS})
            Enable(dialog, id, false);
    }
    if (!launcherConfig.updateButton) Enable(dialog, IDC_ONLINE_UPDATE, false);
}

HCURSOR LoadHandCursor() {
    char path[260];
    UINT length = GetWindowsDirectoryA(path, sizeof path);
    // A cut path could name another program: the arrow then.
    if (length == 0 || length >= sizeof path || !AppendText(path, "\\winhlp32.exe"))
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    HMODULE help = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (help == nullptr) return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    HCURSOR cursor = nullptr;
    if (HCURSOR shared = LoadCursorA(help, MAKEINTRESOURCEA(ID_HELP_PROGRAM_CURSOR)))
        cursor = CopyCursor(shared);
    FreeLibrary(help);
    return cursor;
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return InitDialog(dialog);
        case WM_COMMAND:
            Command(dialog, LOWORD(wParam));
            return FALSE;
        case WM_MOVE:
            PositionBanner(dialog);
            return FALSE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return FALSE;
        case WM_DESTROY:
            SaveLauncherState(dialog);
            ReleaseBrowserPane(newsPane);
            background.Release();
            return FALSE;
        case WM_CTLCOLORDLG:
            return background.Brush();
        default:
            return FALSE;
    }
}
