#include "base/launcher_config_win32.h"

#include <string>

#include "base/player_message_win32.h"
#include "base/profile_file_win32.h"
#include "base/profile_reader.h"

bool LoadLauncherConfig(HWND owner, LauncherConfig& config) {
    std::string text;
    // Relative to the current folder, which the entry made the program's own.
    if (!ReadProfileFile(L".\\launcher.ini", text)) {
        ShowPlayerMessage(owner, kConfigMissing);
        return false;
    }
    ProfileText profile(text);
    FillLauncherConfig(config, [&](const char* section, const char* key, char* dest,
                                   std::size_t size) { profile.Read(section, key, dest, size); });
    return true;
}
