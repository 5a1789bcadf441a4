/*
 * Reads and writes the three option bytes of launchar.dat with the C file functions.
 */
#include "base/launcher_state.h"

#include <cstdio>

LauncherState ReadStateFile(const char* path) {
    // Zeroed first, so a file that cannot be opened also gives clear options.
    unsigned char bytes[3] = {0, 0, 0};
    if (FILE* file = std::fopen(path, "rb")) {
        std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
        (void)got;  // a short file leaves the remaining options clear
        std::fclose(file);
    }
    return LauncherState{bytes[0], bytes[1], bytes[2]};
}

bool WriteStateFile(const char* path, const LauncherState& state) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    // Any nonzero value is stored as 1, so a field holding 2 writes 1.
    const unsigned char bytes[3] = {
        static_cast<unsigned char>(state.refreshNewsAtStart != 0),
        static_cast<unsigned char>(state.fullScreen != 0),
        static_cast<unsigned char>(state.hardwareCheck != 0),
    };
    bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    // fclose runs even when fwrite fell short. A failed close, which can lose buffered bytes, also
    // counts as a failure.
    return std::fclose(file) == 0 && written;
}
