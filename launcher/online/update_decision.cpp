/*
 * Reads update.ini's three keys into fixed buffers and decides from the file and version values
 * whether to download. It also turns the optional sha256 value into 32 bytes, or into a refusal.
 */
#include "update_decision.h"

#include <cstring>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FillUpdateInfo(UpdateInfo& info, const ProfileRead& read) {
    read("update", "file", info.file, sizeof info.file);
    read("update", "version", info.version, sizeof info.version);
    read("update", "sha256", info.sha256, sizeof info.sha256);
}

UpdateDecision DecideUpdate(const UpdateInfo& info, const char* ownVersion) {
    if (info.file[0] == '\0') return UpdateDecision::nothingOffered;
    // Plain equality: versions are names, not ordered numbers.
    if (std::strcmp(info.version, ownVersion) == 0) return UpdateDecision::upToDate;
    return UpdateDecision::download;
}

UpdateCheck ChooseUpdateCheck(const UpdateInfo& info, std::uint8_t (&digest)[32]) {
    // The length test comes before any digit is read, so a value of 63 or 65 digits is refused and
    // indexing never runs past the string's end.
    if (info.sha256[0] == '\0') return UpdateCheck::signature;
    if (std::strlen(info.sha256) != 2 * sizeof digest) return UpdateCheck::refused;
    for (std::size_t i = 0; i < sizeof digest; ++i) {
        int high = HexDigit(info.sha256[2 * i]);
        int low = HexDigit(info.sha256[2 * i + 1]);
        if (high < 0 || low < 0) return UpdateCheck::refused;
        // Each pair is read high digit first: "a7" gives 10 << 4 | 7 = 167. A bad digit partway
        // through leaves digest partly written and the check refused.
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return UpdateCheck::sha256;
}
