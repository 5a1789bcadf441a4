/*
 * Decides which roads of trust an update may take and words the debug line for the outcome.
 * FindUpdateRoads reads the pinned key and signer list from launcher.ini first, and shuts every
 * road when a pinned value does not read. It then opens the key road for a readable signature in
 * update.ini, and the signer road when signers are pinned. Only with nothing pinned does it try
 * the channel road, which needs an https update address and a readable sha256. closed keeps the
 * reason a road stayed shut.
 */
#include "online/update/update_trust.h"

#include <cstring>

#include "base/ascii_case.h"
#include "online/update/base64.h"

namespace {

// A value that fills its field may have been cut by the profile reader.
template <std::size_t N>
bool WholeValue(const char (&field)[N]) {
    // For example, with a 1024-byte field a value of 1023 characters is refused and one of 1022
    // passes.
    return std::strlen(field) < N - 1;
}

bool ReadPublisherKey(const LauncherConfig& config, PublisherSignature& out) {
    return WholeValue(config.updateKey) &&
           DecodeBase64(config.updateKey, out.key, sizeof out.key, out.keySize) && out.keySize > 0;
}

bool ReadSignature(const UpdateInfo& info, PublisherSignature& out) {
    return WholeValue(info.signature) &&
           DecodeBase64(info.signature, out.signature, sizeof out.signature, out.signatureSize) &&
           out.signatureSize >= kMinKeyBits / 8;
}

const char* PinnedWords(const UpdateRoads& roads) {
    if (roads.keyPinned && roads.signerPinned) return "key and signer pinned";
    if (roads.keyPinned) return "key pinned";
    if (roads.signerPinned) return "signer pinned";
    return "nothing pinned";
}

}  // namespace

UpdateRoads FindUpdateRoads(const LauncherConfig& config, const UpdateInfo& info) {
    UpdateRoads roads{};
    // closed starts empty, so RefusalLine can read it even when no road was shut.
    roads.closed = "";
    roads.keyPinned = config.updateKey[0] != '\0';
    roads.signerPinned = config.updateSigner[0] != '\0';
    if (roads.keyPinned && !ReadPublisherKey(config, roads.publisherSignature)) {
        roads.closed = "updateKey of launcher.ini does not read";
        return roads;
    }
    if (roads.signerPinned &&
        !(WholeValue(config.updateSigner) && ParseSignerList(config.updateSigner, roads.signers))) {
        roads.closed = "updateSigner of launcher.ini does not read";
        return roads;
    }
    if (roads.keyPinned) {
        if (info.signature[0] == '\0')
            roads.closed = "signature missing";
        else if (!ReadSignature(info, roads.publisherSignature))
            roads.closed = "signature does not read";
        else
            roads.key = true;
    }
    // The signer road opens on pinning alone; its proof is checked later, against the program
    // itself.
    roads.signer = roads.signerPinned;
    // Any pin rules out the channel road, so a failed pinned key never falls back to the sha256.
    if (roads.keyPinned || roads.signerPinned) return roads;

    if (!StartsWithIgnoringCase(config.update, "https://"))
        roads.closed = "update address not https";
    else if (info.sha256[0] == '\0')
        roads.closed = "sha256 missing";
    else if (!ParseSha256Text(info.sha256, std::strlen(info.sha256), roads.sha256))
        roads.closed = "sha256 does not read";
    else
        roads.channel = true;
    return roads;
}

void CloseEveryRoad(UpdateRoads& roads, const char* why) {
    roads.key = roads.signer = roads.channel = false;
    roads.closed = why;
}

bool AnyRoadOpen(const UpdateRoads& roads) { return roads.key || roads.signer || roads.channel; }

bool TransportIrrelevant(const UpdateRoads& roads) { return roads.key || roads.signer; }

std::string RefusalLine(const UpdateRoads& roads) {
    std::string line = std::string("update refused: ") + PinnedWords(roads);
    if (roads.closed[0] != '\0') line += std::string(", ") + roads.closed;
    // Every road that was open failed its proof.
    if (roads.key) line += ", signature does not verify";
    if (roads.signer) line += ", program not signed by a listed signer";
    if (roads.channel) line += ", sha256 does not match the program";
    return line;
}

std::string AcceptanceLine(Road road) {
    switch (road) {
        case Road::key:
            return "update accepted: signature by the pinned key";
        case Road::signer:
            return "update accepted: signed by a pinned signer";
        case Road::channel:
            return "update accepted: sha256 from the https server";
    }
    return "";
}
