#pragma once
// What the online update does with the description file update.ini that the
// publisher serves: section [update], key file (address of the update
// program), key version (the current release), and the keys by which the
// program proves that it is the publisher's (see update_trust.h): sha256 (its
// SHA-256 as 64 hexadecimal digits, either case) and signature (base64 of
// the publisher's RSA signature of it).
#include "base/launcher_config.h"

struct UpdateInfo {
    char file[1024];
    char version[64];
    // Wider than its 64 digits: a longer value must not be cut to one that fits.
    char sha256[128];
    // A 4096-bit signature takes 684 characters.
    char signature[1024];
};

// Reads the four keys of section "update"; missing ones are "".
void FillUpdateInfo(UpdateInfo& info, const ProfileRead& read);

enum class UpdateDecision {
    nothingOffered,  // no file value: nothing to say, nothing to do
    upToDate,        // the versions are equal byte for byte: "no update needed"
    download,        // any difference, letter case included: fetch the program
};

UpdateDecision DecideUpdate(const UpdateInfo& info, const char* ownVersion);
