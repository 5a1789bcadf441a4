#include "base/launcher_state_win32.h"

#include "base/install_record.h"
#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "resources/resource_ids.h"

namespace {

// The check boxes of the three option bytes, in the file's order.
constexpr int kOptionBoxes[3] = {IDC_REFRESH_AT_START, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK};

// The path of launchar.dat; false when it would not fit its buffer.
bool StateFilePath(char* path, std::size_t size, char* folder, std::size_t folderSize) {
    return DataDirectory(folder, folderSize) &&
           JoinPath(path, size, folder, kStateFileName, IsSystemLeadByte);
}

}  // namespace

bool DataDirectory(char* dest, std::size_t size) {
    char tempPath[MAX_PATH + 1] = "";
    if (installRecord.install_path[0] == '\0') {
        DWORD length = GetTempPathA(sizeof tempPath, tempPath);
        if (length == 0 || length >= sizeof tempPath) tempPath[0] = '\0';
    }
    return ChooseDataDirectory(installRecord.install_path, tempPath, dest, size, IsSystemLeadByte);
}

void LoadLauncherState(HWND dialog) {
    launcherState = LauncherState{0, 0, 0};
    char folder[1024];
    char path[1024];
    if (StateFilePath(path, sizeof path, folder, sizeof folder))
        launcherState = ReadStateFile(path);
    const unsigned char bytes[3] = {launcherState.refreshNewsAtStart, launcherState.fullScreen,
                                    launcherState.hardwareCheck};
    for (int i = 0; i < 3; ++i) {
        if (bytes[i] != 0) CheckDlgButton(dialog, kOptionBoxes[i], BST_CHECKED);
    }
}

void SaveLauncherState(HWND dialog) {
    unsigned char bytes[3];
    for (int i = 0; i < 3; ++i) {
        bytes[i] = IsDlgButtonChecked(dialog, kOptionBoxes[i]) != BST_UNCHECKED ? 1 : 0;
    }
    launcherState = LauncherState{bytes[0], bytes[1], bytes[2]};
    char folder[1024];
    char path[1024];
    if (!StateFilePath(path, sizeof path, folder, sizeof folder)) return;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        // One level only: the install folder itself, or nothing.
        CreateDirectoryA(folder, nullptr);
    }
    WriteStateFile(path, launcherState);
}
