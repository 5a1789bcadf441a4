#pragma once
// Fills a LauncherConfig from profile text with the launcher's own reader,
// starting from a record of non-zero bytes so that an unwritten field shows.
#include <cstring>
#include <string>

#include "launcher_config.h"
#include "profile_reader.h"

inline LauncherConfig FillFromProfileText(const std::string& text) {
    ProfileText profile(text);
    LauncherConfig config;
    std::memset(&config, 'x', sizeof config);
    FillLauncherConfig(config, [&](const char* s, const char* k, char* d, std::size_t n) {
        profile.Read(s, k, d, n);
    });
    return config;
}
