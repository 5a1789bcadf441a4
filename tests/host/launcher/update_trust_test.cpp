#include "online/update/update_trust.h"

#include <gtest/gtest.h>

#include <string>

#include "profile_fill.h"

namespace {

// Canonical base64 of size zero bytes.
std::string ZeroBytes(std::size_t size) {
    const char* tail[] = {"", "AA==", "AAA="};
    return std::string(size / 3 * 4, 'A') + tail[size % 3];
}

const std::string kDigits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

struct Roads {
    bool key, signer, channel;
};

UpdateRoads RoadsFor(const std::string& launcherIni, const std::string& updateIni) {
    LauncherConfig config = FillFromProfileText("[launcher]\n" + launcherIni);
    UpdateInfo info =
        FillRecordFromProfileText("[update]\nfile=http://h/u.exe\n" + updateIni, FillUpdateInfo);
    return FindUpdateRoads(config, info);
}

TEST(UpdateTrust, OnlyWhatWasInstalledOrAnAuthenticatedServerOpensARoad) {
    const std::string key = "updateKey=" + ZeroBytes(550) + "\n";
    const std::string signer = "updateSigner=" + kDigits + "\n";
    const std::string http = "update=http://h/update.ini\n";
    const std::string https = "update=https://h/update.ini\n";
    const std::string sha256 = "sha256=" + kDigits + "\n";
    const std::string signature = "signature=" + ZeroBytes(256) + "\n";
    struct Case {
        const char* name;
        std::string launcherIni, updateIni;
        Roads open;
    } cases[] = {
        // The hash alone proves nothing when update.ini came over plain HTTP.
        {"sha256 over http", http, sha256, {false, false, false}},
        {"sha256 over https", https, sha256, {false, false, true}},
        {"HTTPS in capitals", "update=HTTPS://h/update.ini\n", sha256, {false, false, true}},
        {"https without sha256", https, "", {false, false, false}},
        {"https, 63 digits", https, "sha256=" + kDigits.substr(1) + "\n", {false, false, false}},
        {"https, 127 digits",
         https,
         "sha256=" + kDigits + kDigits.substr(1) + "\n",
         {false, false, false}},
        {"https, not hexadecimal",
         https,
         "sha256=" + kDigits.substr(1) + "g\n",
         {false, false, false}},
        {"scheme https:/ only", "update=https:/h/update.ini\n", sha256, {false, false, false}},

        {"key and a 2048-bit signature", http + key, signature, {true, false, false}},
        {"key and a 4096-bit signature",
         http + key,
         "signature=" + ZeroBytes(512) + "\n",
         {true, false, false}},
        {"signature shorter than 2048 bits",
         http + key,
         "signature=" + ZeroBytes(255) + "\n",
         {false, false, false}},
        {"signature longer than 4096 bits",
         http + key,
         "signature=" + ZeroBytes(513) + "\n",
         {false, false, false}},
        {"signature not base64",
         http + key,
         "signature=" + ZeroBytes(256) + "!\n",
         {false, false, false}},
        {"key not base64",
         http + "updateKey=" + ZeroBytes(550).substr(1) + "\n",
         signature,
         {false, false, false}},
        {"key without signature", http + key, sha256, {false, false, false}},
        {"signature without key", http, signature + sha256, {false, false, false}},

        {"signer", http + signer, "", {false, true, false}},
        {"signer list that does not read",
         http + "updateSigner=" + kDigits + ",\n",
         "",
         {false, false, false}},
        // Cut to its 1023-byte field, the list would read as its first entry.
        {"signer list longer than its field",
         http + "updateSigner=" + kDigits + std::string(1000, ' ') + "," + kDigits + "\n",
         "",
         {false, false, false}},

        {"all three", https + key + signer, signature + sha256, {true, true, true}},
        {"nothing", "", "", {false, false, false}},
    };
    for (const Case& c : cases) {
        UpdateRoads roads = RoadsFor(c.launcherIni, c.updateIni);
        EXPECT_EQ(roads.key, c.open.key) << c.name;
        EXPECT_EQ(roads.signer, c.open.signer) << c.name;
        EXPECT_EQ(roads.channel, c.open.channel) << c.name;
    }
}

TEST(UpdateTrust, OpenRoadsCarryTheirProofs) {
    UpdateRoads roads = RoadsFor("update=https://h/update.ini\nupdateKey=" + ZeroBytes(550) +
                                     "\nupdateSigner=" + kDigits + "\n",
                                 "signature=" + ZeroBytes(384) + "\nsha256=" + kDigits + "\n");
    EXPECT_EQ(roads.publisherSignature.keySize, 550u);
    EXPECT_EQ(roads.publisherSignature.signatureSize, 384u);
    EXPECT_EQ(roads.signers.count, 1u);
    EXPECT_TRUE(ListsSigner(roads.signers, roads.sha256));  // the same 64 digits
    EXPECT_EQ(roads.sha256[0], 0x00);
    EXPECT_EQ(roads.sha256[10], 0xAA);
    EXPECT_EQ(roads.sha256[31], 0xFF);
}

// The longest key and signature fit their fields whole; one byte more is
// cut by the reader and then refused.
TEST(UpdateTrust, FieldsHoldTheLongestKeyAndSignature) {
    // 765 bytes: the most that 1020 digits hold, more than a 4096-bit key needs.
    std::string key = ZeroBytes(765);
    ASSERT_EQ(key.size(), 1020u);
    UpdateRoads roads = RoadsFor("updateKey=" + key + "\n", "signature=" + ZeroBytes(512) + "\n");
    EXPECT_TRUE(roads.key);
    EXPECT_EQ(roads.publisherSignature.keySize, 765u);
    EXPECT_EQ(roads.publisherSignature.signatureSize, 512u);
    EXPECT_FALSE(
        RoadsFor("updateKey=" + ZeroBytes(768) + "\n", "signature=" + ZeroBytes(512) + "\n").key);
}

}  // namespace
