// Stands in for a program that the launcher starts (the game, its set-up and
// settings programs, MsiExec.exe, dxdiag.exe, ...). Each start appends how it
// was started to "<its own path>.record" and ends at once.
#include <windows.h>

#include <cstdio>

#include "fixed_text.h"

int main() {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    char recordPath[MAX_PATH + 8];
    FormatText(recordPath, sizeof recordPath, "%s.record", exe);
    FILE* record = std::fopen(recordPath, "ab");
    if (record == nullptr) return 1;
    std::fprintf(record, "cmdline=%s\nexe=%s\ncwd=%s\n\n", GetCommandLineA(), exe, folder);
    std::fclose(record);
    return 0;
}
