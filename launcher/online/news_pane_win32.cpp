#include "online/news_pane_win32.h"

#include <cstdio>

#include "base/data_directory_win32.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "fixed_text.h"
#include "online/news_rewrite.h"
#include "online/temporary_file_win32.h"

namespace {

constexpr char kNewsFileName[] = "news.htm";
// The page as it arrived, before its rewrite; removed after it.
constexpr char kDownloadedName[] = "news.new";

bool CanRead(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The stored page: in the data directory, else in the launcher's own folder.
// A path that does not fit is not used.
bool FindNewsFile(const InstallRecord& record, char* path, std::size_t size) {
    char folder[1024];
    if (DataDirectory(record, folder, sizeof folder) &&
        JoinPath(path, size, folder, kNewsFileName, IsSystemLeadByte) && CanRead(path))
        return true;
    DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    return length > 0 && length < sizeof folder &&
           JoinPath(path, size, folder, kNewsFileName, IsSystemLeadByte) && CanRead(path);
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

bool StoreRewrittenNews(const char* downloaded, const char* newsFile, const char* newsUrl) {
    std::FILE* in = std::fopen(downloaded, "rb");
    if (in == nullptr) return false;
    TemporaryFile rewritten(newsFile);
    TemporaryOutput out(rewritten);
    bool whole = rewritten.open() && RewriteNewsStream(in, NewsBase(newsUrl), out);
    std::fclose(in);
    return whole && rewritten.Replace(newsFile);
}

void ChooseNewsAddress(const InstallRecord& record, char* url, std::size_t size) {
    char path[1024];
    // The Windows path goes into the address as it is: drive, backslashes, no escaping.
    if (FindNewsFile(record, path, sizeof path) && CopyText(url, size, "file://") &&
        AppendText(url, size, path))
        return;
    CopyText(url, size, "about:ニュースはありません");
}

void ShowNews(const BrowserPane& pane, const InstallRecord& record) {
    if (pane.browser == nullptr) return;
    char url[1024];
    ChooseNewsAddress(record, url, sizeof url);
    NavigateBrowserPane(pane, url);
}

void RefreshNews(HWND dialog, const BrowserPane& pane, const InstallRecord& record,
                 const char* newsUrl, const DownloadSetup& downloads) {
    char folder[1024];
    char path[1024];
    char downloaded[1024];
    if (DataDirectory(record, folder, sizeof folder) &&
        JoinPath(path, sizeof path, folder, kNewsFileName, IsSystemLeadByte) &&
        JoinPath(downloaded, sizeof downloaded, folder, kDownloadedName, IsSystemLeadByte) &&
        DownloadFile(dialog, newsUrl, downloaded, downloads)) {
        StoreRewrittenNews(downloaded, path, newsUrl);
        DeleteFileA(downloaded);
    }
    ShowNews(pane, record);
}
