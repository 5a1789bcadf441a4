// Start-up figures of the launcher under Wine, against a minimal dialog
// program built the same way and against the same launcher built without
// its application manifest (classic controls, no DPI awareness): time from
// process creation to a visible top-level window, the DirectX probe's own
// time (which the launcher spends beside the making of its dialog, so that
// its window should come no later than the slower of the two), and the
// launcher's peak working set.
// Run: scripts/with-wine.sh wine build/win32/bin/launcher_startup_bench.exe [runs]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"
#include "wall_clock.h"

namespace {

struct Search {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM parameter) {
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

struct Run {
    double seconds = -1;  // to the visible window, or to the exit
    SIZE_T peakWorkingSet = 0;
};

// Starts commandLine in folder; measures to its first visible window (or,
// with toExit, to its end), then closes it.
Run Measure(const std::string& commandLine, const std::string& folder, bool toExit) {
    Run run;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    double start = Now();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info))
        return run;
    if (toExit) {
        if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0) run.seconds = Now() - start;
    } else {
        Search search = {info.dwProcessId, nullptr};
        while (Now() - start < 30) {
            EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
            if (search.window != nullptr) break;
            Sleep(1);
        }
        if (search.window != nullptr) {
            run.seconds = Now() - start;
            Sleep(300);
            PROCESS_MEMORY_COUNTERS memory{};
            memory.cb = sizeof memory;
            if (GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory))
                run.peakWorkingSet = memory.PeakWorkingSetSize;
            PostMessageA(search.window, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(info.hProcess, 1);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    std::string bin = test::BuildFolder();
    test::ScratchFolder folder("startup-bench");
    test::CopyFileTo(bin + "\\launcher.exe", folder / "launcher.exe");
    test::CopyFileTo(bin + "\\launcher_without_manifest.exe",
                     folder / "launcher_without_manifest.exe");
    test::WriteFileBytes(folder / "launcher.ini",
                         "[launcher]\r\nexe=game.exe\r\nappName=StartupBench\r\nappTitle=Bench\r\n"
                         "updateButton=true\r\n[info]\r\nversion=1.00\r\n");
    test::SetInstallKey("StartupBench", folder.path(), "{BENCH}");

    std::vector<double> minimal, launcher, withoutManifest, query, empty;
    std::vector<SIZE_T> peaks;
    // Warm the file cache and Wine's own services once before measuring.
    Measure("\"" + bin + "\\minimal_dialog.exe\"", folder.path(), false);
    Measure("\"" + folder / "launcher.exe" + "\"", folder.path(), false);
    Measure("\"" + folder / "launcher_without_manifest.exe" + "\"", folder.path(), false);
    for (int i = 0; i < runs; ++i) {
        minimal.push_back(
            Measure("\"" + bin + "\\minimal_dialog.exe\"", folder.path(), false).seconds);
        Run run = Measure("\"" + folder / "launcher.exe" + "\"", folder.path(), false);
        launcher.push_back(run.seconds);
        peaks.push_back(run.peakWorkingSet);
        withoutManifest.push_back(
            Measure("\"" + folder / "launcher_without_manifest.exe" + "\"", folder.path(), false)
                .seconds);
        query.push_back(Measure("\"" + bin + "\\directx_query.exe\"", folder.path(), true).seconds);
        empty.push_back(
            Measure("\"" + bin + "\\directx_query.exe\" --no-query", folder.path(), true).seconds);
    }
    test::DeleteInstallKey("StartupBench");

    // The launcher runs the probe beside the making of its dialog, the probe
    // being the slower of the two: its window should come no later.
    double probe = Median(query) - Median(empty);
    std::printf("runs: %d\n", runs);
    for (std::size_t i = 0; i < launcher.size(); ++i)
        std::printf(
            "run %2zu: minimal %.3f s  launcher %.3f s  without manifest %.3f s  probe program "
            "%.3f "
            "s  empty program %.3f s\n",
            i + 1, minimal[i], launcher[i], withoutManifest[i], query[i], empty[i]);
    std::printf("median minimal dialog to visible:   %.3f s\n", Median(minimal));
    std::printf("median launcher to visible:         %.3f s\n", Median(launcher));
    std::printf("median without manifest to visible: %.3f s\n", Median(withoutManifest));
    std::printf("launcher / without manifest:        %.2f\n",
                Median(launcher) / Median(withoutManifest));
    std::printf("DirectX probe (query - empty):      %.3f s\n", probe);
    std::printf("launcher / DirectX probe alone:      %.2f\n", Median(launcher) / probe);
    std::printf("launcher peak working set:          %.1f MiB (max of runs)\n",
                *std::max_element(peaks.begin(), peaks.end()) / 1048576.0);
    return 0;
}
