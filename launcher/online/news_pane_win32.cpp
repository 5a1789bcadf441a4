#include "news_pane_win32.h"

#include <cstdio>

#include "browser_pane_win32.h"
#include "download_dialog_win32.h"
#include "fixed_text.h"
#include "launcher_config.h"
#include "launcher_state_win32.h"
#include "news_rewrite.h"
#include "path_join.h"
#include "system_code_page_win32.h"

namespace {

constexpr char kNewsFileName[] = "news.htm";

bool CanRead(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The stored page: in the data directory, else in the launcher's own folder.
// A path that does not fit is not used.
bool FindNewsFile(char* path, std::size_t size) {
    char folder[1024];
    if (DataDirectory(folder, sizeof folder) &&
        JoinPath(path, size, folder, kNewsFileName, IsSystemLeadByte) && CanRead(path))
        return true;
    DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    return length > 0 && length < sizeof folder &&
           JoinPath(path, size, folder, kNewsFileName, IsSystemLeadByte) && CanRead(path);
}

}  // namespace

void ChooseNewsAddress(char* url, std::size_t size) {
    char path[1024];
    // The Windows path goes into the address as it is: drive, backslashes, no escaping.
    if (FindNewsFile(path, sizeof path) && CopyText(url, size, "file://") &&
        AppendText(url, size, path))
        return;
    CopyText(url, size, "about:ニュースはありません");
}

void ShowNews(HWND) {
    if (newsPane.browser == nullptr) return;
    char url[1024];
    ChooseNewsAddress(url, sizeof url);
    NavigateBrowserPane(newsPane, url);
}

void RefreshNews(HWND dialog) {
    char folder[1024];
    char path[1024];
    if (DataDirectory(folder, sizeof folder) &&
        JoinPath(path, sizeof path, folder, kNewsFileName, IsSystemLeadByte) &&
        DownloadFile(dialog, launcherConfig.news, path))
        RewriteNews(path);
    ShowNews(dialog);
}
