#include "online/update/update_trust.h"

#include <cstring>

#include "base/ascii_case.h"
#include "online/update/base64.h"

namespace {

// A value that fills its field may have been cut by the profile reader.
template <std::size_t N>
bool WholeValue(const char (&field)[N]) {
    return std::strlen(field) < N - 1;
}

bool ReadPublisherSignature(const LauncherConfig& config, const UpdateInfo& info,
                            PublisherSignature& out) {
    if (config.updateKey[0] == '\0' || info.signature[0] == '\0') return false;
    if (!WholeValue(config.updateKey) || !WholeValue(info.signature)) return false;
    return DecodeBase64(config.updateKey, out.key, sizeof out.key, out.keySize) &&
           DecodeBase64(info.signature, out.signature, sizeof out.signature, out.signatureSize) &&
           out.keySize > 0 && out.signatureSize >= kMinKeyBits / 8;
}

}  // namespace

UpdateRoads FindUpdateRoads(const LauncherConfig& config, const UpdateInfo& info) {
    UpdateRoads roads{};
    roads.key = ReadPublisherSignature(config, info, roads.publisherSignature);
    roads.signer = config.updateSigner[0] != '\0' && WholeValue(config.updateSigner) &&
                   ParseSignerList(config.updateSigner, roads.signers);
    roads.channel = StartsWithIgnoringCase(config.update, "https://") &&
                    ParseSha256Text(info.sha256, std::strlen(info.sha256), roads.sha256);
    return roads;
}
