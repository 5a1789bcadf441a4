#pragma once
// The proofs of update_trust.h checked with the platform's CryptoAPI and
// WinVerifyTrust, through a handle that the caller keeps open (shared for
// reading only) until the program has been started, so that nobody can
// change the file in between.
#include <windows.h>

#include <cstdint>
#include <string>

#include "online/update/update_trust.h"

// True when the file's SHA-256 equals sha256.
bool HasSha256(HANDLE file, const std::uint8_t (&sha256)[kSha256Size]);

// True when proof.key is an RSA key of kMinKeyBits to kMaxKeyBits bits.
bool IsPublisherKey(const PublisherSignature& proof);

// True when proof.signature is the RSA signature (PKCS #1 v1.5 over SHA-256)
// of the file by proof.key, an RSA key of kMinKeyBits to kMaxKeyBits bits.
// A key or signature that does not read is no proof.
bool HasPublisherSignature(HANDLE file, const PublisherSignature& proof);

// True when the file's Authenticode signature verifies (WinVerifyTrust, no UI,
// no revocation check) and the certificate that made it is one of signers,
// compared here by its SHA-256: Wine's WinVerifyTrust accepts any certificate.
bool IsSignedByOneOf(HANDLE file, const std::wstring& path, const SignerList& signers);
