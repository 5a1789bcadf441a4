#pragma once
// launcher.ini's updateSigner value: the SHA-256 fingerprints of the
// certificates that sign the publisher's programs (the SHA-256 of each
// certificate's DER bytes), 64 hexadecimal digits each, separated by commas.
// Letter case does not matter, and blanks do not, inside a fingerprint too,
// so that a fingerprint copied as the system shows it in groups still reads.
#include <cstddef>
#include <cstdint>

#include "online/update/sha256_text.h"

inline constexpr std::size_t kMaxSigners = 8;

struct SignerList {
    std::uint8_t fingerprints[kMaxSigners][kSha256Size];
    std::size_t count;
};

// False (count 0) for an empty value, an entry that is not 64 digits once its
// blanks are dropped (an empty one between two commas too), or more than
// kMaxSigners entries: a list that does not read as a whole trusts nobody.
bool ParseSignerList(const char* text, SignerList& list);

bool ListsSigner(const SignerList& list, const std::uint8_t (&fingerprint)[kSha256Size]);
