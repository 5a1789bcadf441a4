#include "app/main_dialog_win32.h"

#include <shellapi.h>

#include <string>

#include "app/launcher_session_win32.h"
#include "base/install_record_win32.h"
#include "base/launcher_config_win32.h"
#include "base/launcher_state_win32.h"
#include "base/path_join.h"
#include "base/player_message_win32.h"
#include "base/window_dpi_win32.h"
#include "code_page_932_win32.h"
#include "fixed_text.h"
#include "online/news/news_pane_win32.h"
#include "online/update/update_check_win32.h"
#include "resources/player_texts.h"
#include "resources/resource_ids.h"
#include "shell/directx_probe_win32.h"
#include "shell/uninstaller_win32.h"

namespace {

// The program paths are built in a field of this many bytes.
constexpr std::size_t kProgramPathSize = 1024;

// Posted to the dialog when its DPI has changed, so that the picture and the
// banner follow once the dialog manager has scaled the dialog and its controls.
constexpr UINT kDpiFollowed = WM_APP + 1;

// The check boxes of the three saved options, in launchar.dat's order.
constexpr int kOptionBoxes[3] = {IDC_REFRESH_AT_START, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK};

// Programs and documents are opened by the shell; the launcher never waits
// for them and does not look at the result.
void Open(const std::wstring& file) {
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Enable(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

// The game's own icon 101, else the launcher's icon; nothing when the game
// program cannot be loaded. The program is mapped as data: its code and
// imports are never loaded into the launcher.
void SetGameIcon(HWND dialog, const LauncherSession& session) {
    if (session.config.exe[0] == '\0') return;
    HMODULE game =
        LoadLibraryExW(WideFrom932(session.config.exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (game == nullptr) return;
    HICON icon = nullptr;
    if (HICON own = LoadIconW(game, MAKEINTRESOURCEW(ID_GAME_PROGRAM_ICON))) icon = CopyIcon(own);
    FreeLibrary(game);
    if (icon == nullptr) icon = LoadIconW(session.instance, MAKEINTRESOURCEW(IDI_LAUNCHER));
    SetClassLongPtrW(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
}

void SetCaption(HWND dialog, const LauncherConfig& config) {
    char caption[1024];
    FormatText(caption, sizeof caption, "%s    ver. %s", config.appTitle, config.version);
    SetWindowTextW(dialog, WideFrom932(caption).c_str());
}

// Reads launchar.dat and ticks the boxes of the options that are set; the
// others keep their state.
void LoadOptions(HWND dialog, LauncherSession& session) {
    session.state = LoadLauncherState(session.record);
    const unsigned char bytes[3] = {session.state.refreshNewsAtStart, session.state.fullScreen,
                                    session.state.hardwareCheck};
    for (int i = 0; i < 3; ++i) {
        if (bytes[i] != 0) CheckDlgButton(dialog, kOptionBoxes[i], BST_CHECKED);
    }
}

// Writes the boxes as they are to launchar.dat.
void SaveOptions(HWND dialog, LauncherSession& session) {
    unsigned char bytes[3];
    for (int i = 0; i < 3; ++i) {
        bytes[i] = IsDlgButtonChecked(dialog, kOptionBoxes[i]) != BST_UNCHECKED ? 1 : 0;
    }
    session.state = LauncherState{bytes[0], bytes[1], bytes[2]};
    SaveLauncherState(session.record, session.state);
}

BOOL InitDialog(HWND dialog, LauncherSession& session) {
    if (!LoadLauncherConfig(dialog, session.config)) {
        EndDialog(dialog, 0);
        return FALSE;
    }
    IUnknown* newsControl = AttachBrowserPane(session.newsPane, dialog);
    ReadInstallRecord(session.config.appName, session.record);
    LoadOptions(dialog, session);
    SetCaption(dialog, session.config);
    SetGameIcon(dialog, session);
    if (session.state.refreshNewsAtStart) {
        SendMessageW(dialog, WM_COMMAND, IDC_REFRESH, 0);
    } else {
        ShowNews(session.newsPane, session.record);
    }
    ApplyInstallMode(dialog, session.config, session.record, session.directXProbe.Answer());
    SetClassLongPtrW(GetDlgItem(dialog, IDC_HOME_PAGE), GCLP_HCURSOR,
                     reinterpret_cast<LONG_PTR>(LoadHandCursor()));
    session.homePagePicture.Show(dialog, session.instance);
    CreateBanner(session.banner, session.instance, dialog);
    if (newsControl != nullptr) newsControl->Release();
    return FALSE;
}

void StartGame(HWND dialog, LauncherSession& session) {
    const InstallRecord& record = session.record;
    if (IsDirectXReady()) {
        if (record.install_path.empty()) {
            Open(L".\\setup");
            EndDialog(dialog, 0);
            return;
        }
        std::wstring path;
        // A path cut to fit would name a different program: nothing is started.
        if (!JoinPath(path, kProgramPathSize, record.install_path, WideFrom932(session.config.exe)))
            return;
        SaveOptions(dialog, session);
        Open(path);
        EndDialog(dialog, 0);
        return;
    }
    if (!session.config.dxButton) {
        ShowPlayerMessage(dialog, kDirectXNeeded);
        return;
    }
    if (ShowPlayerMessage(dialog, kDirectXOffer, MB_OKCANCEL) == IDOK) {
        Open(L"directx\\dxsetup.exe");
        EndDialog(dialog, 0);
    }
}

void StartSettings(const InstallRecord& record) {
    if (record.install_path.empty()) {
        Open(L"setting.exe");
        return;
    }
    std::wstring path;
    if (JoinPath(path, kProgramPathSize, record.install_path, L"setting.exe")) Open(path);
}

// The publisher's web server: its root page.
void OpenHomePage(const LauncherConfig& config) {
    char address[256];
    if (PublisherAddress(config, "/", address, sizeof address)) Open(WideFrom932(address));
}

void Command(HWND dialog, int id, LauncherSession& session) {
    switch (id) {
        case IDC_START_GAME:
            StartGame(dialog, session);
            break;
        case IDC_SETTINGS:
            StartSettings(session.record);
            break;
        case IDC_UNINSTALL:
            RunUninstaller(session.record);
            EndDialog(dialog, 0);
            break;
        case IDC_DIRECTX_DIAGNOSTIC:
            Open(L"dxdiag.exe");
            break;
        case IDC_EXIT:
            EndDialog(dialog, 0);
            break;
        case IDC_HOME_PAGE:
            OpenHomePage(session.config);
            break;
        case IDC_REFRESH:
            RefreshNews(dialog, session.newsPane, session.record, session.config.news,
                        session.downloads);
            RefreshBanner(session.banner, session.downloads, dialog);
            break;
        case IDC_ONLINE_UPDATE:
            CheckForUpdate(dialog, session.config, session.downloads);
            break;
        default:
            break;
    }
}

}  // namespace

void ApplyInstallMode(HWND dialog, const LauncherConfig& config, const InstallRecord& record,
                      bool directXReady) {
    bool installed = !record.install_path.empty();
    if (!directXReady) {
        SetDlgItemTextW(dialog, IDC_START_GAME, kInstallLabel);
        for (int id :
             {IDC_ONLINE_UPDATE, IDC_UNINSTALL, IDC_SETTINGS, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK})
            Enable(dialog, id, false);
        if (installed) Enable(dialog, IDC_UNINSTALL, true);
    } else if (!installed) {
        SetDlgItemTextW(dialog, IDC_START_GAME, kInstallLabel);
        for (int id :
             {IDC_ONLINE_UPDATE, IDC_UNINSTALL, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK, IDC_SETTINGS})
            Enable(dialog, id, false);
    }
    if (!config.updateButton) Enable(dialog, IDC_ONLINE_UPDATE, false);
}

HCURSOR LoadHandCursor() {
    constexpr std::size_t kPathSize = 260;
    wchar_t folder[kPathSize];
    UINT length = GetWindowsDirectoryW(folder, kPathSize);
    std::wstring path;
    // A cut path could name another program: the arrow then.
    if (length == 0 || length >= kPathSize || !JoinPath(path, kPathSize, folder, L"winhlp32.exe"))
        return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    HMODULE help = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (help == nullptr) return LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    HCURSOR cursor = nullptr;
    if (HCURSOR shared = LoadCursorW(help, MAKEINTRESOURCEW(ID_HELP_PROGRAM_CURSOR)))
        cursor = CopyCursor(shared);
    FreeLibrary(help);
    return cursor;
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return InitDialog(dialog, *reinterpret_cast<LauncherSession*>(lParam));
    }
    auto* session = reinterpret_cast<LauncherSession*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (session == nullptr) return FALSE;
    switch (message) {
        case WM_COMMAND:
            Command(dialog, LOWORD(wParam), *session);
            return FALSE;
        case WM_MOVE:
            PositionBanner(session->banner, dialog);
            return FALSE;
        case WM_DPICHANGED:
            // Left to the dialog manager, which scales the dialog, its
            // controls and their fonts for a program aware of each monitor's DPI.
            PostMessageW(dialog, kDpiFollowed, 0, 0);
            return FALSE;
        case kDpiFollowed:
            session->homePagePicture.Show(dialog, session->instance);
            PositionBanner(session->banner, dialog);
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return FALSE;
        case WM_DESTROY:
            SaveOptions(dialog, *session);
            ReleaseBrowserPane(session->newsPane);
            session->homePagePicture.Release(dialog);
            session->background.Release();
            return FALSE;
        case WM_CTLCOLORDLG:
            return session->background.Brush();
        case WM_CTLCOLORSTATIC:
            return session->background.ControlBrush(reinterpret_cast<HDC>(wParam));
        default:
            return FALSE;
    }
}
