/*
 * Fills the launcher's settings through any profile reader and builds the publisher's addresses
 * from them. FillLauncherConfig reads each field through the given function and then derives the
 * user agent from appName and version, so those two must be read first. PublisherAddress only
 * reads a filled config.
 */
#include "base/launcher_config.h"

#include <cstring>

#include "fixed_text.h"

namespace {

// Reads one key of [launcher] as a switch. A missing key reads as "" and so as false.
bool ReadSwitch(const ProfileRead& read, const char* key) {
    char text[64];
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
    read("launcher", "publisher", config.publisher, sizeof config.publisher);
    read("launcher", "updateKey", config.updateKey, sizeof config.updateKey);
    read("launcher", "updateSigner", config.updateSigner, sizeof config.updateSigner);
    read("info", "version", config.version, sizeof config.version);
    // Two sections are combined here: appName "Game" and version "1.2" give "TevraLaunchar
    // (Game/1.2)".
    FormatText(config.userAgent, sizeof config.userAgent, "TevraLaunchar (%s/%s)", config.appName,
               config.version);
}

bool PublisherAddress(const LauncherConfig& config, const char* path, char* dest,
                      std::size_t size) {
    const char* base = config.publisher[0] != '\0' ? config.publisher : kDefaultPublisher;
    std::size_t length = std::strlen(base);
    if (length > 0 && base[length - 1] == '/') --length;
    // %.* limits base to length, which leaves out the slash without copying base.
    if (!FormatText(dest, size, "%.*s%s", static_cast<int>(length), base, path)) {
        if (size > 0) dest[0] = '\0';
        return false;
    }
    return true;
}
