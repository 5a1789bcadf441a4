// The time the update program's check takes on each road (not a test): the
// publisher's key (4096 bits), the publisher's certificate (WinVerifyTrust and
// the signer's fingerprint) and the SHA-256 of an https update.ini, each on
// the stand-in and on a large program, the file in the system's cache.
// Run: scripts/with-wine.sh scripts/bench-update-check.sh [runs] [megabytes]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixed_text.h"
#include "online/update/update_trust_win32.h"
#include "test_support.h"
#include "wall_clock.h"

namespace {

// The value of the "key=value" line of a file.
std::string Value(const std::string& path) {
    std::string line = test::ReadFirstLine(path);
    return line.substr(line.find('=') + 1);
}

// Median seconds of runs calls of check on the file at path; -1 when a call fails.
double Time(int runs, const std::string& path,
            const std::function<bool(HANDLE, const char*)>& check) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    std::vector<double> times;
    bool held = check(file, path.c_str());  // once more first, to bring the file into the cache
    for (int i = 0; held && i < runs; ++i) {
        double start = Now();
        held = check(file, path.c_str());
        times.push_back(Now() - start);
    }
    CloseHandle(file);
    return held ? Median(times) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: update_check_bench RUNS FOLDER (see scripts/bench-update-check.sh)\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    std::string folder = argv[2];
    LauncherConfig config{};
    CopyText(config.update, "https://localhost/update.ini");
    CopyText(config.updateKey, Value(folder + "\\publisher.updateKey").c_str());
    CopyText(config.updateSigner, Value(folder + "\\publisher.updateSigner").c_str());
    std::printf("median of %d runs, milliseconds\n", runs);
    std::printf("%-12s %10s %10s %12s %10s\n", "program", "bytes", "key", "certificate", "https");
    for (const char* name : {"small", "large"}) {
        std::string base = folder + "\\" + name;
        UpdateInfo info{};
        CopyText(info.signature, Value(base + ".signature").c_str());
        CopyText(info.sha256, Value(base + ".sha256").c_str());
        UpdateRoads roads = FindUpdateRoads(config, info);
        // The https road is open only where nothing is pinned.
        LauncherConfig unpinned = config;
        unpinned.updateKey[0] = unpinned.updateSigner[0] = '\0';
        UpdateRoads channel = FindUpdateRoads(unpinned, info);
        if (!roads.key || !roads.signer || !channel.channel) {
            std::printf("%s: a road did not open\n", name);
            return 1;
        }
        double key = Time(runs, base + ".exe", [&](HANDLE file, const char*) {
            return HasPublisherSignature(file, roads.publisherSignature);
        });
        double certificate = Time(runs, base + "_signed.exe", [&](HANDLE file, const char* path) {
            return IsSignedByOneOf(file, test::Wide(path), roads.signers);
        });
        double https = Time(runs, base + ".exe", [&](HANDLE file, const char*) {
            return HasSha256(file, channel.sha256);
        });
        if (key < 0 || certificate < 0 || https < 0) {
            std::printf("%s: a check failed\n", name);
            return 1;
        }
        std::printf("%-12s %10zu %10.1f %12.1f %10.1f\n", name,
                    test::ReadFileBytes(base + ".exe").size(), key * 1000, certificate * 1000,
                    https * 1000);
    }
    return 0;
}
