#include "online/download/download_dialog_win32.h"

#include <commctrl.h>

#include <cstring>

#include "base/path_join.h"
#include "base/player_message_win32.h"
#include "online/transport/http_download_win32.h"
#include "resources/resource_ids.h"

namespace {

constexpr UINT_PTR kStartTimer = 0;
constexpr UINT kStartDelayMs = 200;
// The full bar stays on screen this long after the last block, so that the
// player sees the transfer end.
constexpr DWORD kFullBarMs = 200;
// The bar is painted at most this often while bytes arrive (and once more
// when they are all in): a repaint costs milliseconds, a read far less.
constexpr DWORD kRepaintEveryMs = 100;
constexpr std::size_t kTextLimit = 256;  // URL and path, terminator included

struct Transfer {
    const char* url;
    const std::wstring& path;
    const std::wstring& shownPath;  // the file the messages name
    const DownloadSetup& setup;
    const TransferRules& rules;
    DWORD announced;
    DWORD written;  // the bytes that have arrived
    bool painted;
    DWORD paintedAt;       // the tick count when the bar was last painted
    DWORD paintedWritten;  // and the bytes it showed
};

// The message for a failed transfer; none for an unexpected status.
void ShowFailure(HWND dialog, TransferResult result, const std::wstring& path) {
    switch (result) {
        case TransferResult::noConnection:
            ShowPlayerMessage(dialog, kNoConnection);
            break;
        case TransferResult::noSession:
            ShowPlayerMessage(dialog, kNoSession);
            break;
        case TransferResult::cannotOpenUrl:
            ShowPlayerMessage(dialog, kCannotOpenUrl);
            break;
        case TransferResult::serverBusy:
            ShowPlayerMessage(dialog, kServerBusy);
            break;
        case TransferResult::noLength:
        case TransferResult::writeFailed:
        case TransferResult::cutShort:
        case TransferResult::tooSlow:
        case TransferResult::badRedirect:
        case TransferResult::badEncoding:
            ShowPlayerMessage(dialog, kDownloadFailed);
            break;
        case TransferResult::cannotWrite:
            ShowCannotWrite(dialog, path);
            break;
        // The caller of a download that it refuses says why where it can.
        case TransferResult::otherStatus:
        case TransferResult::tooLarge:
        case TransferResult::done:
            break;
    }
}

// Moves the bar to written: at once for the last bytes, else at most every
// kRepaintEveryMs. The loop handles no messages while bytes arrive, so the bar
// is painted here, and the peek tells the system that the thread still answers.
void ShowProgress(HWND dialog, Transfer& transfer, DWORD written) {
    transfer.written = written;
    DWORD now = GetTickCount();
    if (transfer.painted &&
        (written == transfer.paintedWritten ||
         (written != transfer.announced && now - transfer.paintedAt < kRepaintEveryMs)))
        return;
    transfer.painted = true;
    transfer.paintedAt = now;
    transfer.paintedWritten = written;
    SendDlgItemMessageW(dialog, IDC_DOWNLOAD_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(written), 0);
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

void RunTransfer(HWND dialog, Transfer& transfer) {
    TransferProgress progress;
    progress.started = [&](DWORD announced) {
        transfer.announced = announced;
        SendDlgItemMessageW(dialog, IDC_DOWNLOAD_PROGRESS, PBM_SETRANGE32, 0,
                            static_cast<LPARAM>(announced));
    };
    progress.received = [&](DWORD written) { ShowProgress(dialog, transfer, written); };
    // While no bytes come, the bar catches up with those that came.
    progress.waiting = [&] { ShowProgress(dialog, transfer, transfer.written); };
    TransferResult result = TransferUrl(transfer.setup.userAgent, transfer.url, transfer.path,
                                        progress, transfer.setup.pace, transfer.rules);
    if (result == TransferResult::done) {
        ShowProgress(dialog, transfer, transfer.announced);
        Sleep(kFullBarMs);
    }
    ShowFailure(dialog, result, transfer.shownPath);
    EndDialog(dialog, result == TransferResult::done ? 0 : 1);
}

INT_PTR CALLBACK DownloadDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SendDlgItemMessageW(dialog, IDC_DOWNLOAD_PROGRESS, PBM_SETRANGE, 0,
                                MAKELPARAM(0, 65535));
            SendDlgItemMessageW(dialog, IDC_DOWNLOAD_PROGRESS, PBM_SETPOS, 0, 0);
            SetTimer(dialog, kStartTimer, kStartDelayMs, nullptr);
            return FALSE;
        case WM_TIMER:
            if (wParam != kStartTimer) return FALSE;
            KillTimer(dialog, kStartTimer);
            RunTransfer(dialog, *reinterpret_cast<Transfer*>(GetWindowLongPtrW(dialog, DWLP_USER)));
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void ShowCannotWrite(HWND owner, const std::wstring& path) {
    MessageBoxW(owner, (path + kCannotWrite.text).c_str(), kCannotWrite.caption, MB_OK);
}

bool DownloadFile(HWND owner, const char* url, const std::wstring& path, const DownloadSetup& setup,
                  const TransferRules& rules) {
    return DownloadFile(owner, url, path, path, setup, rules);
}

bool DownloadFile(HWND owner, const char* url, const std::wstring& path,
                  const std::wstring& shownPath, const DownloadSetup& setup,
                  const TransferRules& rules) {
    if (strnlen(url, kTextLimit) == kTextLimit) {
        ShowPlayerMessage(owner, kCannotOpenUrl);
        return false;
    }
    if (!FitsField(path, kTextLimit)) {
        ShowCannotWrite(owner, shownPath);
        return false;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    Transfer transfer{url, path, shownPath, setup, rules, 0, 0, false, 0, 0};
    // The wide call: the template's text reaches its control as written.
    INT_PTR result = DialogBoxParamW(setup.instance, MAKEINTRESOURCEW(IDD_DOWNLOAD), owner,
                                     DownloadDialogProc, reinterpret_cast<LPARAM>(&transfer));
    return result == 0;
}
