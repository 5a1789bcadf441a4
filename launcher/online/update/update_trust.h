#pragma once
// How a downloaded update program proves that it is the publisher's. Trust
// comes from what was installed with the game (launcher.ini) or from a
// server that the system has authenticated, never from update.ini alone:
// whoever answers a plain HTTP request can serve any program together with
// its own hash. Three roads:
//   key      launcher.ini's updateKey (the publisher's RSA public key) and
//            update.ini's signature: the RSA signature (PKCS #1 v1.5) of the
//            SHA-256 of the program file, made with the publisher's private key;
//   signer   launcher.ini's updateSigner: the program's Authenticode
//            signature verifies and its signer certificate is one of those;
//   channel  launcher.ini's update address is https, so update.ini came from
//            the publisher's authenticated server, and its sha256 names the
//            program.
// The program runs when the proof of one open road holds. A value that does
// not read, or that fills its whole field (so may have been cut), opens no
// road.
#include <cstddef>
#include <cstdint>

#include "base/launcher_config.h"
#include "online/update/sha256_text.h"
#include "online/update/signer_list.h"
#include "online/update/update_decision.h"

// The publisher's key: RSA of 2048 to 4096 bits, so signatures of 256 to 512 bytes.
inline constexpr unsigned kMinKeyBits = 2048;
inline constexpr unsigned kMaxKeyBits = 4096;
// More than the 1022 base64 digits that updateKey's field holds uncut can
// stand for; a 4096-bit key's SubjectPublicKeyInfo takes 550 bytes.
inline constexpr std::size_t kMaxPublicKeySize = 768;

struct PublisherSignature {
    std::uint8_t key[kMaxPublicKeySize];  // DER SubjectPublicKeyInfo
    std::size_t keySize;
    std::uint8_t signature[kMaxKeyBits / 8];  // most significant byte first, as openssl writes it
    std::size_t signatureSize;
};

struct UpdateRoads {
    bool key;
    PublisherSignature publisherSignature;
    bool signer;
    SignerList signers;
    bool channel;
    std::uint8_t sha256[kSha256Size];
};

// The roads open to the program that info describes, for a launcher
// configured as config says.
UpdateRoads FindUpdateRoads(const LauncherConfig& config, const UpdateInfo& info);
