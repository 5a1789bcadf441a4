/*
 * Fills the launcher configuration through a caller-supplied profile reader: first the text values
 * and switches of the launcher section, then the info version, then the user agent built from
 * both.
 */
#include "launcher_config.h"

#include <cstring>

#include "fixed_text.h"

LauncherConfig launcherConfig;

namespace {

bool ReadSwitch(const ProfileRead& read, const char* key) {
    char text[64];
    // A missing key leaves text empty, so the switch reads false.
    read("launcher", key, text, sizeof text);
    // Only the exact lower-case word counts; "True" or "1" do not.
    return std::strcmp(text, "true") == 0;
}

}  // namespace

void FillLauncherConfig(LauncherConfig& config, const ProfileRead& read) {
    read("launcher", "exe", config.exe, sizeof config.exe);
    read("launcher", "update", config.update, sizeof config.update);
    read("launcher", "appName", config.appName, sizeof config.appName);
    read("launcher", "news", config.news, sizeof config.news);
    read("launcher", "appTitle", config.appTitle, sizeof config.appTitle);
    config.dxButton = ReadSwitch(read, "dxButton");
    config.updateButton = ReadSwitch(read, "updateButton");
    config.cm = ReadSwitch(read, "cm");
    read("info", "version", config.version, sizeof config.version);
    // This runs last because it needs appName and version read above; userAgent is sized for the
    // longest result.
    FormatText(config.userAgent, sizeof config.userAgent, "TevraLaunchar (%s/%s)", config.appName,
               config.version);
}
