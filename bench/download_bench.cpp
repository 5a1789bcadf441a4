// Download figures under Wine: DownloadFile (the whole call: dialog, 200 ms
// start delay, transfer, file replace, 200 ms of the full bar) and the
// transfer alone, against curl
// fetching the same file from the same loopback server in the same run.
// Run: scripts/with-wine.sh scripts/bench-download.sh [runs] [megabytes]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "http_test_server.h"
#include "online/download/download_dialog_win32.h"
#include "online/transport/http_download_win32.h"
#include "test_support.h"
#include "wall_clock.h"

namespace {

// curl's times (seconds, one a line) from the benchmark script, which runs
// curl on the host against url while this program waits; empty without one.
std::vector<double> CurlTimes(const std::string& handshake, const std::string& url) {
    std::vector<double> times;
    if (handshake.empty() || !test::WriteFileBytes(handshake + "/url.txt", url)) return times;
    std::string done = handshake + "/curl.txt";
    for (DWORD start = GetTickCount(); !test::FileExists(done); Sleep(50)) {
        if (GetTickCount() - start > 600000) return times;
    }
    std::string text = test::ReadFileBytes(done);
    for (const char* p = text.c_str(); *p != '\0';) {
        char* end;
        double value = std::strtod(p, &end);
        if (end == p) break;
        times.push_back(value);
        p = end;
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
    std::string handshake = argc > 3 ? argv[3] : "";
    std::size_t size = megabytes << 20;
    test::HttpServer server;
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 2654435761u >> 24);
    server.Serve("/big.bin", test::Ok(body));
    std::string url = server.Url("/big.bin");
    test::ScratchFolder folder("download-bench");
    std::string target = folder / "big.bin";
    const DownloadSetup downloads = {GetModuleHandleA(nullptr), "TevraLaunchar (Bench/1.00)"};
    std::vector<double> curl = CurlTimes(handshake, url);

    std::vector<double> dialog, transfer;
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        bool fetched = DownloadFile(nullptr, url.c_str(), test::Wide(target), downloads);
        dialog.push_back(Now() - start);
        start = Now();
        bool transferred = TransferUrl(downloads.userAgent, url.c_str(), test::Wide(target),
                                       TransferProgress{}) == TransferResult::done;
        transfer.push_back(Now() - start);
        if (!fetched || !transferred || test::ReadFileBytes(target) != body) {
            std::printf("run %d failed: DownloadFile %d, transfer %d\n", i + 1, fetched,
                        transferred);
            return 1;
        }
        std::printf("run %d: DownloadFile %.3f s  transfer %.3f s\n", i + 1, dialog.back(),
                    transfer.back());
    }
    double mb = static_cast<double>(megabytes);
    std::printf("file: %zu MB, median of %d runs\n", megabytes, runs);
    std::printf("DownloadFile (with its 2 x 200 ms of dialog): %.3f s  %.0f MB/s\n", Median(dialog),
                mb / Median(dialog));
    std::printf("transfer alone:                               %.3f s  %.0f MB/s\n",
                Median(transfer), mb / Median(transfer));
    if (curl.empty()) return 0;
    std::printf("curl (host program, same server):             %.3f s  %.0f MB/s\n", Median(curl),
                mb / Median(curl));
    std::printf("ratio DownloadFile / curl (speed):            %.2f\n",
                Median(curl) / Median(dialog));
    std::printf("ratio transfer / curl (speed):                %.2f\n",
                Median(curl) / Median(transfer));
    return 0;
}
