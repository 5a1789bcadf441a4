#include "base/launcher_state_win32.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "base/data_directory_win32.h"
#include "base/path_join.h"

namespace {

constexpr std::size_t kPathSize = 1024;

// The path of launchar.dat and its folder; false when either would not fit.
bool StateFilePath(const InstallRecord& record, std::wstring& path, std::wstring& folder) {
    return DataDirectory(record, folder, kPathSize) &&
           JoinPath(path, kPathSize, folder, kStateFileName);
}

}  // namespace

LauncherState LoadLauncherState(const InstallRecord& record) {
    std::wstring folder, path;
    if (!StateFilePath(record, path, folder)) return {0, 0, 0};
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    LauncherState state = ReadStateFile(file);
    if (file != nullptr) std::fclose(file);
    return state;
}

void SaveLauncherState(const InstallRecord& record, const LauncherState& state) {
    std::wstring folder, path;
    if (!StateFilePath(record, path, folder)) return;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // One level only: the install folder itself, or nothing.
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    WriteStateFile(_wfopen(path.c_str(), L"wb"), state);
}
