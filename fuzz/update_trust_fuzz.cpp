// update.ini comes from the network and launcher.ini from the publisher: any
// bytes, read as both files, must give roads whose proofs lie within their
// buffers, and a road only where its values read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/launcher_config.h"
#include "base/profile_reader.h"
#include "online/update/update_decision.h"
#include "online/update/update_trust.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileText profile(std::string(reinterpret_cast<const char*>(data), size));
    ProfileRead read = [&](const char* s, const char* k, char* d, std::size_t n) {
        profile.Read(s, k, d, n);
    };
    LauncherConfig config;
    UpdateInfo info;
    FillLauncherConfig(config, read);
    FillUpdateInfo(info, read);
    UpdateRoads roads = FindUpdateRoads(config, info);
    const PublisherSignature& proof = roads.publisherSignature;
    if (roads.key &&
        (proof.keySize == 0 || proof.keySize > sizeof proof.key ||
         proof.signatureSize < kMinKeyBits / 8 || proof.signatureSize > sizeof proof.signature))
        std::abort();
    if (roads.signer != (roads.signers.count > 0) || roads.signers.count > kMaxSigners)
        std::abort();
    if (roads.channel && std::strlen(info.sha256) != 2 * kSha256Size) std::abort();
    return 0;
}
