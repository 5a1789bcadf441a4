#include "base/launcher_config_win32.h"

#include <cstdio>

namespace {

// The leading ".\" makes the profile reader look in the current folder (the
// program's own) instead of the Windows folder.
constexpr char kConfigPath[] = ".\\launcher.ini";

void ReadFromConfigFile(const char* section, const char* key, char* dest, std::size_t size) {
    GetPrivateProfileStringA(section, key, "", dest, static_cast<DWORD>(size), kConfigPath);
}

}  // namespace

bool LoadLauncherConfig(HWND owner, LauncherConfig& config) {
    FILE* file = std::fopen(kConfigPath, "rb");
    if (file == nullptr) {
        MessageBoxA(owner, "設定ﾌｧｲﾙが見つかりません", "ini読み込みｴﾗｰ", MB_OK);
        return false;
    }
    std::fclose(file);
    FillLauncherConfig(config, ReadFromConfigFile);
    return true;
}
