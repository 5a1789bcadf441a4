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
// What launcher.ini pins is the only road: with updateKey only the key road
// exists, with updateSigner only the signer road, with both either of the
// two; the channel road exists only while neither is pinned, so that a
// server that is broken into cannot open it. A pinned value that does not
// read, or that fills its whole field (so may have been cut), refuses every
// update rather than let a weaker road in. The program runs when the proof
// of one open road holds.
#include <cstddef>
#include <cstdint>
#include <string>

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

enum class Road { key, signer, channel };

struct UpdateRoads {
    bool keyPinned;
    bool signerPinned;
    bool key;
    PublisherSignature publisherSignature;
    bool signer;
    SignerList signers;
    bool channel;
    std::uint8_t sha256[kSha256Size];
    // Why a road that launcher.ini allows is closed, or why none is allowed,
    // in words for the publisher ("signature missing"); "" when none is.
    const char* closed;
};

// The roads open to the program that info describes, for a launcher
// configured as config says.
UpdateRoads FindUpdateRoads(const LauncherConfig& config, const UpdateInfo& info);

// Closes every road, why saying why: for a pinned key that reads but that
// is no key the check can use (IsPublisherKey, update_trust_win32.h), which
// refuses every update as one that does not read.
void CloseEveryRoad(UpdateRoads& roads, const char* why);

// True when some road is open: the program is worth fetching.
bool AnyRoadOpen(const UpdateRoads& roads);

// True when the road that vouches for the program does not rest on how it
// arrived (a pinned key or signer): its download may then follow a redirect
// from https to plain http, as to a CDN. Never for the channel road.
bool TransportIrrelevant(const UpdateRoads& roads);

// The publisher's debugger line for a program that no road lets run: what
// launcher.ini pins, why roads are closed, and, for every road that was
// open, that its proof failed. E.g. "update refused: key pinned, signature
// missing".
std::string RefusalLine(const UpdateRoads& roads);

// The line for a program that passed by road: e.g. "update accepted:
// signature by the pinned key".
std::string AcceptanceLine(Road road);
