#include "base/launcher_state.h"

LauncherState ReadStateFile(std::FILE* file) {
    unsigned char bytes[3] = {0, 0, 0};
    if (file != nullptr) {
        std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
        (void)got;  // a short file leaves the remaining options clear
    }
    return LauncherState{bytes[0], bytes[1], bytes[2]};
}

bool WriteStateFile(std::FILE* file, const LauncherState& state) {
    if (file == nullptr) return false;
    const unsigned char bytes[3] = {
        static_cast<unsigned char>(state.refreshNewsAtStart != 0),
        static_cast<unsigned char>(state.fullScreen != 0),
        static_cast<unsigned char>(state.hardwareCheck != 0),
    };
    bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    return std::fclose(file) == 0 && written;
}
