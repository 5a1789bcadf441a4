#include "online/banner_window_win32.h"

#include "base/dialog_background_win32.h"
#include "base/install_record.h"
#include "base/launcher_config.h"
#include "base/launcher_state.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "online/banner_placement.h"
#include "online/browser_pane_win32.h"
#include "online/control_host_win32.h"
#include "online/download_dialog_win32.h"
#include "online/gif_header.h"
#include "resources/resource_ids.h"

namespace {

constexpr char kPicturePath[] = "/launcher/cm/cm.gif";

HWND bannerWindow;
DialogBackground background;
// The picture's size: 0 x 0 until a GIF header has been read, then kept
// while cm.gif is missing or no GIF.
GifSize pictureSize = {0, 0};

// install_path, or the launcher's own folder, ending in a separator.
bool BannerFolder(char* folder, std::size_t size) {
    char current[1024];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    if (length == 0 || length >= sizeof current) current[0] = '\0';
    return ChooseDataDirectory(installRecord.install_path, current, folder, size, IsSystemLeadByte);
}

bool BannerFile(const char* name, char* path, std::size_t size) {
    char folder[1024];
    return BannerFolder(folder, sizeof folder) &&
           JoinPath(path, size, folder, name, IsSystemLeadByte);
}

// The work area (the screen less the task bar) of the monitor that holds window.
ScreenArea WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

INT_PTR CALLBACK BannerProc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // Hidden and of no size until PositionBanner places it.
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE);
            IUnknown* control = AttachBrowserPane(bannerPane, window);
            if (control != nullptr) control->Release();
            return FALSE;
        }
        case WM_DESTROY:
            ReleaseBrowserPane(bannerPane);
            bannerWindow = nullptr;
            background.Release();
            return FALSE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return FALSE;
        case WM_CTLCOLORDLG:
            return background.Brush();
        default:
            return FALSE;
    }
}

}  // namespace

void CreateBanner(HINSTANCE instance, HWND mainDialog) {
    if (!launcherConfig.cm) return;
    HostTemplate bannerTemplate;
    if (SetUpControlHost() && LoadHostTemplate(instance, IDD_BANNER, bannerTemplate)) {
        bannerWindow = CreateDialogIndirectParamA(instance, bannerTemplate.dialog, mainDialog,
                                                  BannerProc, reinterpret_cast<LPARAM>(mainDialog));
        FreeHostTemplate(bannerTemplate);
    }
    ShowBanner(mainDialog);
}

void RefreshBanner(HWND mainDialog) {
    if (!launcherConfig.cm) return;
    char url[1024];
    char path[1024];
    if (!PublisherAddress(launcherConfig, kPicturePath, url, sizeof url) ||
        !BannerFile("cm.gif", path, sizeof path))
        return;
    if (DownloadFile(mainDialog, url, path)) ShowBanner(mainDialog);
}

void ShowBanner(HWND mainDialog) {
    if (!launcherConfig.cm) return;
    char path[512];
    GifSize size;
    if (BannerFile("cm.gif", path, sizeof path) && ReadGifFile(path, size)) pictureSize = size;
    if (bannerPane.browser == nullptr) return;
    // The page's plain Windows path; the browser reports a missing page itself.
    if (!BannerFile("cm.htm", path, sizeof path)) return;
    NavigateBrowserPane(bannerPane, path);
    PositionBanner(mainDialog);
}

void PositionBanner(HWND mainDialog) {
    if (!launcherConfig.cm || bannerWindow == nullptr) return;
    RECT dialog;
    if (!GetWindowRect(mainDialog, &dialog)) return;
    BannerPlacement place = PlaceBanner(dialog.left, dialog.top, dialog.right, pictureSize.width,
                                        pictureSize.height, WorkAreaOf(mainDialog));
    UINT flags = SWP_NOACTIVATE | (place.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    SetWindowPos(bannerWindow, HWND_TOP, place.x, place.y, place.width, place.height, flags);
}
