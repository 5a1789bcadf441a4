#pragma once
// What the online update does with the description file update.ini that the
// publisher serves: section [update], key file (address of the update
// program), key version (the current release), and the optional key sha256
// (the update program's SHA-256 as 64 hexadecimal digits, either case).
#include <cstddef>
#include <cstdint>

#include "launcher_config.h"

struct UpdateInfo {
    char file[1024];
    char version[64];
    // Wider than its 64 digits: a longer value must not be cut to one that fits.
    char sha256[128];
};

// Reads the three keys of section "update"; missing ones are "".
void FillUpdateInfo(UpdateInfo& info, const ProfileRead& read);

enum class UpdateDecision {
    nothingOffered,  // no file value: nothing to say, nothing to do
    upToDate,        // the versions are equal byte for byte: "no update needed"
    download,        // any difference, letter case included: fetch the program
};

UpdateDecision DecideUpdate(const UpdateInfo& info, const char* ownVersion);

// How the downloaded program must prove that it is the publisher's.
enum class UpdateCheck {
    sha256,     // its SHA-256 must equal the digest of update.ini
    signature,  // no sha256 value: it must carry a valid code signature
    refused,    // a sha256 value that is not 64 hexadecimal digits
};

// digest receives the 32 bytes of the sha256 value when the check is sha256.
UpdateCheck ChooseUpdateCheck(const UpdateInfo& info, std::uint8_t (&digest)[32]);
