// One round of the download figures under Wine, for scripts/bench-download.sh,
// which runs curl against the same server just before each round and prints
// the table: the floor (a bare WinINet loop: InternetOpenUrl, then
// InternetReadFile of 1 MB until the end, into a file), the launcher's
// transfer (TransferUrl), and DownloadFile (its dialog, 200 ms start timer,
// transfer, 200 ms of the full bar). Each writes the same file; its size is
// checked after each. The server also serves a small warm.txt beside the file.
// Run: download_bench.exe URL BYTES
// Prints: "bare SECONDS transfer SECONDS download SECONDS".
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/download/download_dialog_win32.h"
#include "online/transport/http_download_win32.h"
#include "test_support.h"
#include "wall_clock.h"

namespace {

constexpr char kUserAgent[] = "TevraLaunchar (Bench/1.00)";

// The floor: WinINet's plainest loop, as a program that only downloads would write it.
bool BareLoop(const std::string& url, const std::string& target) {
    HINTERNET session = InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (session == nullptr) return false;
    HINTERNET request = InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    bool whole = request != nullptr && file != INVALID_HANDLE_VALUE;
    std::vector<char> block(1 << 20);
    for (DWORD got = 0; whole;) {
        whole = InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &got);
        if (got == 0) break;
        DWORD written = 0;
        whole = whole && WriteFile(file, block.data(), got, &written, nullptr) && written == got;
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (request != nullptr) InternetCloseHandle(request);
    InternetCloseHandle(session);
    return whole;
}

std::uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: download_bench URL BYTES\n");
        return 2;
    }
    std::string url = argv[1];
    std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
    test::ScratchFolder folder("download-bench");
    std::string target = folder / "big.bin";
    const DownloadSetup downloads = {GetModuleHandleA(nullptr), kUserAgent};
    // WinINet loads and sets itself up at its first use in a process: a small
    // file of the same server first, by both roads, so that no figure carries it.
    std::string warm = url.substr(0, url.rfind('/') + 1) + "warm.txt";
    BareLoop(warm, target);
    TransferUrl(kUserAgent, warm.c_str(), test::Wide(target), TransferProgress{});

    double start = Now();
    bool bare = BareLoop(url, target) && SizeOf(target) == size;
    double bareSeconds = Now() - start;
    DeleteFileA(target.c_str());
    start = Now();
    bool transferred = TransferUrl(kUserAgent, url.c_str(), test::Wide(target),
                                   TransferProgress{}) == TransferResult::done &&
                       SizeOf(target) == size;
    double transferSeconds = Now() - start;
    DeleteFileA(target.c_str());
    start = Now();
    bool fetched =
        DownloadFile(nullptr, url.c_str(), test::Wide(target), downloads) && SizeOf(target) == size;
    double downloadSeconds = Now() - start;
    if (!bare || !transferred || !fetched) {
        std::printf("failed: bare %d transfer %d download %d\n", bare, transferred, fetched);
        return 1;
    }
    std::printf("bare %.4f transfer %.4f download %.4f\n", bareSeconds, transferSeconds,
                downloadSeconds);
    return 0;
}
