/*
 * Fills UpdateInfo through the caller's read callback, each field bounded by its own size, and
 * decides from file and version.
 */
#include "online/update/update_decision.h"

#include <cstring>

void FillUpdateInfo(UpdateInfo& info, const ProfileRead& read) {
    read("update", "file", info.file, sizeof info.file);
    read("update", "version", info.version, sizeof info.version);
    read("update", "sha256", info.sha256, sizeof info.sha256);
    read("update", "signature", info.signature, sizeof info.signature);
}

UpdateDecision DecideUpdate(const UpdateInfo& info, const char* ownVersion) {
    // An empty file value comes first: nothing is offered even when the versions differ.
    if (info.file[0] == '\0') return UpdateDecision::nothingOffered;
    // Plain equality: versions are names, not ordered numbers.
    if (std::strcmp(info.version, ownVersion) == 0) return UpdateDecision::upToDate;
    return UpdateDecision::download;
}
