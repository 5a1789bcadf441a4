// launcher.ini is outside input: any bytes must read without a crash, and every
// field must stay terminated within its width.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/launcher_config.h"
#include "base/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileText profile(std::string(reinterpret_cast<const char*>(data), size));
    LauncherConfig config;
    std::memset(&config, 'x', sizeof config);
    FillLauncherConfig(config, [&](const char* s, const char* k, char* d, std::size_t n) {
        profile.Read(s, k, d, n);
    });
    if (strnlen(config.exe, sizeof config.exe) == sizeof config.exe ||
        strnlen(config.version, sizeof config.version) == sizeof config.version ||
        strnlen(config.userAgent, sizeof config.userAgent) == sizeof config.userAgent) {
        __builtin_trap();
    }
    return 0;
}
