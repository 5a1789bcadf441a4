/*
 * Builds, fills and places the banner popup with narrow-text Windows calls. CreateBanner makes the
 * hidden dialog, whose procedure attaches the browser pane. ShowBanner reads the picture size into
 * the Banner and loads the page. PositionBanner turns that size and the main dialog's rectangle
 * into the popup's place. RefreshBanner downloads a new picture and then runs ShowBanner. All four
 * return at once while the cm switch is off. The Banner is shared state: the dialog procedure
 * reaches it through the window's DWLP_USER slot.
 */
#include "online/banner_window_win32.h"

#include "base/data_directory.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "online/banner_placement.h"
#include "online/control_host_win32.h"

namespace {

constexpr char kPicturePath[] = "/launcher/cm/cm.gif";

// install_path, or the launcher's own folder, ending in a separator.
bool BannerFolder(const InstallRecord& record, char* folder, std::size_t size) {
    char current[1024];
    // When the query fails, or its result would not fit, the return is 0 or the size needed;
    // current is then left empty rather than holding partial text.
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    if (length == 0 || length >= sizeof current) current[0] = '\0';
    // The code page's lead-byte test goes along for the path helpers, as it does in BannerFile.
    return ChooseDataDirectory(record.install_path, current, folder, size, IsSystemLeadByte);
}

bool BannerFile(const InstallRecord& record, const char* name, char* path, std::size_t size) {
    char folder[1024];
    return BannerFolder(record, folder, sizeof folder) &&
           JoinPath(path, size, folder, name, IsSystemLeadByte);
}

// The work area (the screen less the task bar) of the monitor that holds window.
ScreenArea WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // If the monitor's information cannot be had, the primary work area from SystemParametersInfoA
    // is used instead; rcWork stays zeroed if that fails too.
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    return {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
}

// The banner's window procedure; its Banner comes as the creation parameter.
INT_PTR CALLBACK BannerProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The Banner is stored before anything else, since every later message looks it up here;
        // messages that come before WM_INITDIALOG find null and return FALSE.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // Hidden and of no size until PositionBanner places it.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE);
        IUnknown* control = AttachBrowserPane(reinterpret_cast<Banner*>(lParam)->pane, window);
        // AttachBrowserPane hands back the control with a reference added; only the pane's browser
        // pointer is kept.
        if (control != nullptr) control->Release();
        // FALSE lets the dialog manager leave the focus alone, so no control of the banner takes
        // it.
        return FALSE;
    }
    auto* banner = reinterpret_cast<Banner*>(GetWindowLongPtrA(window, DWLP_USER));
    if (banner == nullptr) return FALSE;
    switch (message) {
        case WM_DESTROY:
            ReleaseBrowserPane(banner->pane);
            // Nulling window makes PositionBanner stop using the destroyed handle.
            banner->window = nullptr;
            banner->background.Release();
            return FALSE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return FALSE;
        case WM_CTLCOLORDLG:
            // The brush handle goes back through the INT_PTR result, which is how a dialog
            // procedure answers WM_CTLCOLORDLG.
            return banner->background.Brush();
        default:
            return FALSE;
    }
}

}  // namespace

void CreateBanner(Banner& banner, HINSTANCE instance, HWND mainDialog) {
    if (!banner.config.cm) return;
    HostTemplate bannerTemplate;
    // Without the host class or the template, window stays null, yet ShowBanner below still reads
    // the picture size.
    if (SetUpControlHost() && LoadHostTemplate(instance, IDD_BANNER, bannerTemplate)) {
        banner.window = CreateDialogIndirectParamA(instance, bannerTemplate.dialog, mainDialog,
                                                   BannerProc, reinterpret_cast<LPARAM>(&banner));
        // The template is needed only while the dialog is being created, so it is freed right
        // after.
        FreeHostTemplate(bannerTemplate);
    }
    ShowBanner(banner, mainDialog);
}

void RefreshBanner(Banner& banner, const DownloadSetup& downloads, HWND mainDialog) {
    if (!banner.config.cm) return;
    char url[1024];
    char path[1024];
    if (!PublisherAddress(banner.config, kPicturePath, url, sizeof url) ||
        !BannerFile(banner.record, "cm.gif", path, sizeof path))
        return;
    // A failed download returns before ShowBanner, so the old size and page stay.
    if (DownloadFile(mainDialog, url, path, downloads)) ShowBanner(banner, mainDialog);
}

void ShowBanner(Banner& banner, HWND mainDialog) {
    if (!banner.config.cm) return;
    char path[512];
    GifSize size;
    // The size changes only on success; a missing or non-GIF file keeps the previous size, which
    // is 0 x 0 before any was read.
    if (BannerFile(banner.record, "cm.gif", path, sizeof path) && ReadGifFile(path, size))
        banner.pictureSize = size;
    // Without an attached browser there is nothing to show, so the window is not placed either.
    if (banner.pane.browser == nullptr) return;
    // The page's plain Windows path; the browser reports a missing page itself.
    if (!BannerFile(banner.record, "cm.htm", path, sizeof path)) return;
    NavigateBrowserPane(banner.pane, path);
    PositionBanner(banner, mainDialog);
}

void PositionBanner(const Banner& banner, HWND mainDialog) {
    if (!banner.config.cm || banner.window == nullptr) return;
    RECT dialog;
    if (!GetWindowRect(mainDialog, &dialog)) return;
    BannerPlacement place =
        PlaceBanner(dialog.left, dialog.top, dialog.right, banner.pictureSize.width,
                    banner.pictureSize.height, WorkAreaOf(mainDialog));
    // SWP_NOACTIVATE keeps the keyboard focus in the main dialog when the banner appears.
    UINT flags = SWP_NOACTIVATE | (place.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    SetWindowPos(banner.window, HWND_TOP, place.x, place.y, place.width, place.height, flags);
}
