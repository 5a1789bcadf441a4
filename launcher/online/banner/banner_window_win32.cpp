#include "online/banner/banner_window_win32.h"

#include <cstdio>
#include <string>

#include "base/data_directory.h"
#include "base/path_join.h"
#include "base/window_dpi_win32.h"
#include "online/banner/banner_placement.h"
#include "online/browser/control_host_win32.h"

namespace {

constexpr char kPicturePath[] = "/launcher/cm/cm.gif";
// The picture's path for a download is built in a field of 1024 bytes, the
// paths that ShowBanner reads and shows in fields of 512.
constexpr std::size_t kDownloadPathSize = 1024;
constexpr std::size_t kShownPathSize = 512;

// install_path, or the launcher's own folder, ending in a separator.
bool BannerFolder(const InstallRecord& record, std::wstring& folder) {
    constexpr std::size_t kFolderSize = 1024;
    wchar_t current[kFolderSize];
    DWORD length = GetCurrentDirectoryW(kFolderSize, current);
    if (length == 0 || length >= kFolderSize) current[0] = L'\0';
    return ChooseDataDirectory(record.install_path, current, folder, kFolderSize);
}

bool BannerFile(const InstallRecord& record, const wchar_t* name, std::wstring& path,
                std::size_t size) {
    std::wstring folder;
    return BannerFolder(record, folder) && JoinPath(path, size, folder, name);
}

// The work area (the screen less the task bar) of the monitor that holds window.
ScreenArea WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

// The banner's window procedure; its Banner comes as the creation parameter.
INT_PTR CALLBACK BannerProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        // Hidden and of no size until PositionBanner places it.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE);
        IUnknown* control = AttachBrowserPane(reinterpret_cast<Banner*>(lParam)->pane, window);
        if (control != nullptr) control->Release();
        return FALSE;
    }
    auto* banner = reinterpret_cast<Banner*>(GetWindowLongPtrW(window, DWLP_USER));
    if (banner == nullptr) return FALSE;
    switch (message) {
        case WM_DESTROY:
            ReleaseBrowserPane(banner->pane);
            banner->window = nullptr;
            banner->background.Release();
            return FALSE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return FALSE;
        case WM_DPICHANGED:
            // The banner keeps the place and size that the main dialog's DPI
            // gives it: the dialog manager does not resize it for its own.
            PositionBanner(*banner, GetWindow(window, GW_OWNER));
            return TRUE;
        case WM_CTLCOLORDLG:
            return banner->background.Brush();
        default:
            return FALSE;
    }
}

}  // namespace

void CreateBanner(Banner& banner, HINSTANCE instance, HWND mainDialog) {
    if (!banner.config.cm) return;
    HostTemplate bannerTemplate;
    if (SetUpControlHost(instance) && LoadHostTemplate(instance, IDD_BANNER, bannerTemplate)) {
        banner.window = CreateDialogIndirectParamW(instance, bannerTemplate.dialog, mainDialog,
                                                   BannerProc, reinterpret_cast<LPARAM>(&banner));
        FreeHostTemplate(bannerTemplate);
    }
    ShowBanner(banner, mainDialog);
}

void RefreshBanner(Banner& banner, const DownloadSetup& downloads, HWND mainDialog) {
    if (!banner.config.cm) return;
    char url[1024];
    std::wstring path;
    if (!PublisherAddress(banner.config, kPicturePath, url, sizeof url) ||
        !BannerFile(banner.record, L"cm.gif", path, kDownloadPathSize))
        return;
    if (DownloadFile(mainDialog, url, path, downloads)) ShowBanner(banner, mainDialog);
}

void ShowBanner(Banner& banner, HWND mainDialog) {
    if (!banner.config.cm) return;
    std::wstring path;
    if (BannerFile(banner.record, L"cm.gif", path, kShownPathSize)) {
        std::FILE* picture = _wfopen(path.c_str(), L"rb");
        GifSize size;
        if (ReadGifFile(picture, size)) banner.pictureSize = size;
        if (picture != nullptr) std::fclose(picture);
    }
    if (banner.pane.browser == nullptr) return;
    // The page's plain Windows path; the browser reports a missing page itself.
    if (!BannerFile(banner.record, L"cm.htm", path, kShownPathSize)) return;
    NavigateBrowserPane(banner.pane, path);
    PositionBanner(banner, mainDialog);
}

void PositionBanner(const Banner& banner, HWND mainDialog) {
    if (!banner.config.cm || banner.window == nullptr) return;
    RECT dialog;
    if (!GetWindowRect(mainDialog, &dialog)) return;
    BannerPlacement place =
        PlaceBanner(dialog.left, dialog.top, dialog.right, banner.pictureSize.width,
                    banner.pictureSize.height, WorkAreaOf(mainDialog), WindowDpi(mainDialog));
    UINT flags = SWP_NOACTIVATE | (place.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    SetWindowPos(banner.window, HWND_TOP, place.x, place.y, place.width, place.height, flags);
}
