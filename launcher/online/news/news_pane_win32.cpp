#include "online/news/news_pane_win32.h"

#include <cstdio>

#include "base/data_directory_win32.h"
#include "base/path_join.h"
#include "online/news/news_rewrite.h"
#include "online/transport/temporary_file_win32.h"
#include "resources/player_texts.h"

namespace {

constexpr wchar_t kNewsFileName[] = L"news.htm";
// The paths and the page's address are built in fields of this many bytes.
constexpr std::size_t kPathSize = 1024;

bool CanRead(const std::wstring& path) {
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The stored page: in the data directory, else in the launcher's own folder.
// A path that does not fit is not used.
bool FindNewsFile(const InstallRecord& record, std::wstring& path) {
    std::wstring folder;
    if (DataDirectory(record, folder, kPathSize) &&
        JoinPath(path, kPathSize, folder, kNewsFileName) && CanRead(path))
        return true;
    wchar_t current[kPathSize];
    DWORD length = GetCurrentDirectoryW(kPathSize, current);
    return length > 0 && length < kPathSize && JoinPath(path, kPathSize, current, kNewsFileName) &&
           CanRead(path);
}

// The rewrite's output, written into a temporary file.
class TemporaryOutput : public NewsOutput {
  public:
    explicit TemporaryOutput(TemporaryFile& file) : file_(file) {}
    bool Write(std::string_view bytes) override { return file_.Write(bytes); }

  private:
    TemporaryFile& file_;
};

}  // namespace

bool StoreRewrittenNews(const std::wstring& downloaded, const std::wstring& newsFile,
                        const char* newsUrl) {
    std::FILE* in = _wfopen(downloaded.c_str(), L"rb");
    if (in == nullptr) return false;
    TemporaryFile rewritten(newsFile);
    TemporaryOutput out(rewritten);
    bool whole = rewritten.open() && RewriteNewsStream(in, NewsBase(newsUrl), out);
    std::fclose(in);
    return whole && rewritten.Replace();
}

std::wstring ChooseNewsAddress(const InstallRecord& record) {
    std::wstring path;
    // The Windows path goes into the address as it is: drive, backslashes, no escaping.
    std::wstring url = L"file://";
    if (FindNewsFile(record, path) && FitsField(url + path, kPathSize)) return url + path;
    return kNoNewsAddress;
}

void ShowNews(const BrowserPane& pane, const InstallRecord& record) {
    if (pane.browser == nullptr) return;
    NavigateBrowserPane(pane, ChooseNewsAddress(record));
}

void RefreshNews(HWND dialog, const BrowserPane& pane, const InstallRecord& record,
                 const char* newsUrl, const DownloadSetup& downloads) {
    std::wstring folder, path;
    if (DataDirectory(record, folder, kPathSize) &&
        JoinPath(path, kPathSize, folder, kNewsFileName)) {
        // The page as it arrives, before its rewrite: a name of the
        // launcher's own, never one of a file of the game's.
        std::wstring downloaded;
        if (!MakeTemporaryName(path, downloaded)) {
            ShowCannotWrite(dialog, path);
        } else {
            if (DownloadFile(dialog, newsUrl, downloaded, path, downloads))
                StoreRewrittenNews(downloaded, path, newsUrl);
            DeleteFileW(downloaded.c_str());
        }
    }
    ShowNews(pane, record);
}
