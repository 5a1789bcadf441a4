#pragma once
// The values of launcher.ini, read once per run.
#include <cstddef>
#include <functional>

struct LauncherConfig {
    char exe[256];
    char update[256];
    char appName[256];
    char news[256];
    char appTitle[256];
    bool dxButton;
    bool updateButton;
    bool cm;
    char version[64];
    // "TevraLaunchar (" + 255 + "/" + 63 + ")" is at most 335 characters.
    char userAgent[336];
};

// Reads one value of a profile file into a field of the given size: "" when
// the section or key is missing, cut to size - 1 bytes when too long.
using ProfileRead =
    std::function<void(const char* section, const char* key, char* dest, std::size_t size)>;

// Fills every field of config from the profile, in the file's key order, and
// builds userAgent.
void FillLauncherConfig(LauncherConfig& config, const ProfileRead& read);

// The process-wide record; all fields empty until the first successful load.
extern LauncherConfig launcherConfig;
