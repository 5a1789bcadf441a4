#pragma once
// Whether a downloaded update program is the publisher's, checked through a
// handle that the caller keeps open (shared for reading only) until the
// program has been started, so that nobody can change the file in between.
#include <windows.h>

#include <cstdint>

// True when the file's SHA-256 (the platform's CryptoAPI) equals digest.
bool HasSha256(HANDLE file, const std::uint8_t (&digest)[32]);

// True when the file carries a valid code signature (WinVerifyTrust with the
// generic verify action, no UI, no revocation check). On Windows the signing
// certificate must chain to a trusted root.
bool HasValidSignature(HANDLE file, const char* path);
