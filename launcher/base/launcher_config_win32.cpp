/*
 * Loads launcher.ini into the config. The file is read whole as 932 text and parsed once into a
 * ProfileText, and FillLauncherConfig reads its values through a lambda over that parse.
 */
#include "base/launcher_config_win32.h"

#include <string>

#include "base/debug_line_win32.h"
#include "base/player_message_win32.h"
#include "base/profile_file_win32.h"
#include "base/profile_reader.h"

bool LoadLauncherConfig(HWND owner, LauncherConfig& config) {
    std::string text;
    // Relative to the current folder, which the entry made the program's own.
    ProfileFileRead read = ReadProfileFile(L".\\launcher.ini", text);
    if (read != ProfileFileRead::read) {
        // The publisher gets the cause on the debugger; the player sees only the missing-file
        // message.
        WriteDebugLine(ProfileFileFailure(L"launcher.ini", read));
        ShowPlayerMessage(owner, kConfigMissing);
        return false;
    }
    ProfileText profile(text);
    // The lambda holds profile by reference and is used only within this call.
    FillLauncherConfig(config, [&](const char* section, const char* key, char* dest,
                                   std::size_t size) { profile.Read(section, key, dest, size); });
    return true;
}
