// Stands in for a program that the launcher starts (the game, its set-up and
// settings programs, MsiExec.exe, dxdiag.exe, ...). Each start appends how it
// was started to "<its own path>.record" and ends at once: "cmdline=",
// "exe=", "cwd=" and "acp=" (the ANSI code page it runs with) lines and an
// empty line, in UTF-8, so that a program in a folder named in any script
// records itself whole.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], length, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

}  // namespace

int main() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring recordPath = std::wstring(exe) + L".record";
    FILE* record = _wfopen(recordPath.c_str(), L"ab");
    if (record == nullptr) return 1;
    std::fprintf(record, "cmdline=%s\nexe=%s\ncwd=%s\nacp=%u\n\n", Utf8(GetCommandLineW()).c_str(),
                 Utf8(exe).c_str(), Utf8(folder).c_str(), GetACP());
    std::fclose(record);
    return 0;
}
