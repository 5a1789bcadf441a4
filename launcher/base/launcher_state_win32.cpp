#include "base/launcher_state_win32.h"

#include <windows.h>

#include "base/data_directory_win32.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"

namespace {

// The path of launchar.dat and its folder; false when either would not fit.
bool StateFilePath(const InstallRecord& record, char* path, std::size_t size, char* folder,
                   std::size_t folderSize) {
    return DataDirectory(record, folder, folderSize) &&
           JoinPath(path, size, folder, kStateFileName, IsSystemLeadByte);
}

}  // namespace

LauncherState LoadLauncherState(const InstallRecord& record) {
    char folder[1024];
    char path[1024];
    if (!StateFilePath(record, path, sizeof path, folder, sizeof folder)) return {0, 0, 0};
    return ReadStateFile(path);
}

void SaveLauncherState(const InstallRecord& record, const LauncherState& state) {
    char folder[1024];
    char path[1024];
    if (!StateFilePath(record, path, sizeof path, folder, sizeof folder)) return;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // One level only: the install folder itself, or nothing.
        CreateDirectoryA(folder, nullptr);
    }
    WriteStateFile(path, state);
}
