/*
 * Tests FindUpdateRoads, which uses the launcher.ini settings and the update.ini fields to decide
 * which proofs may admit an update. The possible roads are a pinned key's signature, a pinned
 * Authenticode signer list, or a sha256 from an https update address when neither is pinned.
 * Pinning anything closes the channel road, and a pin that does not read closes every road.
 * RefusalLine names the pins and each road's failure.
 */
#include "online/update/update_trust.h"

#include <gtest/gtest.h>

#include <string>

#include "profile_fill.h"

namespace {

// Canonical base64 of size zero bytes.
std::string ZeroBytes(std::size_t size) {
    // Every 3 bytes become 4 'A's, and a remainder of 1 or 2 bytes adds AA== or AAA=. For 550
    // bytes, 183 groups give 732 'A's, plus AA==, for 736 characters in all.
    const char* tail[] = {"", "AA==", "AAA="};
    return std::string(size / 3 * 4, 'A') + tail[size % 3];
}

const std::string kDigits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

// The roads a case expects to be open: the publisher key signature, a listed signer, and the https
// channel with sha256.
struct Roads {
    bool key, signer, channel;
};

// Adds the section headers and the update file line, so each case gives only its own settings.
// Both halves go through the same fillers the launcher uses.
UpdateRoads RoadsFor(const std::string& launcherIni, const std::string& updateIni) {
    LauncherConfig config = FillFromProfileText("[launcher]\n" + launcherIni);
    UpdateInfo info =
        FillRecordFromProfileText("[update]\nfile=http://h/u.exe\n" + updateIni, FillUpdateInfo);
    return FindUpdateRoads(config, info);
}

// Each row: the roads open, and the publisher's line should the program fail
// every open road's proof (or, with none open, at once).
TEST(UpdateTrust, WhatLauncherIniPinsIsTheOnlyRoad) {
    // The key decodes to 550 bytes and the signature to 256 bytes, which is 2048 bits.
    const std::string key = "updateKey=" + ZeroBytes(550) + "\n";
    const std::string signer = "updateSigner=" + kDigits + "\n";
    const std::string http = "update=http://h/update.ini\n";
    const std::string https = "update=https://h/update.ini\n";
    const std::string sha256 = "sha256=" + kDigits + "\n";
    const std::string signature = "signature=" + ZeroBytes(256) + "\n";
    // Dropping one character leaves 735, which is not a multiple of four, so the key no longer
    // reads as base64. The trailing comma in brokenSigner leaves an empty entry.
    const std::string brokenKey = "updateKey=" + ZeroBytes(550).substr(1) + "\n";
    const std::string brokenSigner = "updateSigner=" + kDigits + ",\n";
    // Signatures of 256 and 512 bytes are accepted, but 255 and 513 are not. A sha256 with 63 or
    // 127 digits or a non-hex digit fails. The https scheme is matched without regard to case, and
    // it needs both slashes.
    struct Case {
        const char* name;
        std::string launcherIni, updateIni;
        Roads open;
        const char* line;
    } cases[] = {
        // Nothing pinned: the https server's sha256, and only that.
        {"sha256 over http",
         http,
         sha256,
         {false, false, false},
         "nothing pinned, update address not https"},
        {"sha256 over https",
         https,
         sha256,
         {false, false, true},
         "nothing pinned, sha256 does not match the program"},
        {"HTTPS in capitals",
         "update=HTTPS://h/update.ini\n",
         sha256,
         {false, false, true},
         "nothing pinned, sha256 does not match the program"},
        {"https without sha256",
         https,
         "",
         {false, false, false},
         "nothing pinned, sha256 missing"},
        {"https, 63 digits",
         https,
         "sha256=" + kDigits.substr(1) + "\n",
         {false, false, false},
         "nothing pinned, sha256 does not read"},
        {"https, 127 digits",
         https,
         "sha256=" + kDigits + kDigits.substr(1) + "\n",
         {false, false, false},
         "nothing pinned, sha256 does not read"},
        {"https, not hexadecimal",
         https,
         "sha256=" + kDigits.substr(1) + "g\n",
         {false, false, false},
         "nothing pinned, sha256 does not read"},
        {"scheme https:/ only",
         "update=https:/h/update.ini\n",
         sha256,
         {false, false, false},
         "nothing pinned, update address not https"},
        {"signature without key",
         http,
         signature + sha256,
         {false, false, false},
         "nothing pinned, update address not https"},
        {"nothing", "", "", {false, false, false}, "nothing pinned, update address not https"},

        // A pinned key: its signature, and only that.
        {"key and a 2048-bit signature",
         http + key,
         signature,
         {true, false, false},
         "key pinned, signature does not verify"},
        {"key and a 4096-bit signature",
         http + key,
         "signature=" + ZeroBytes(512) + "\n",
         {true, false, false},
         "key pinned, signature does not verify"},
        {"signature shorter than 2048 bits",
         http + key,
         "signature=" + ZeroBytes(255) + "\n",
         {false, false, false},
         "key pinned, signature does not read"},
        {"signature longer than 4096 bits",
         http + key,
         "signature=" + ZeroBytes(513) + "\n",
         {false, false, false},
         "key pinned, signature does not read"},
        {"signature not base64",
         http + key,
         "signature=" + ZeroBytes(256) + "!\n",
         {false, false, false},
         "key pinned, signature does not read"},
        {"key without signature",
         http + key,
         sha256,
         {false, false, false},
         "key pinned, signature missing"},
        // A server that is broken into serves the program with its sha256.
        {"key, https and sha256 only",
         https + key,
         sha256,
         {false, false, false},
         "key pinned, signature missing"},
        {"key that does not read, https and sha256",
         https + brokenKey,
         signature + sha256,
         {false, false, false},
         "key pinned, updateKey of launcher.ini does not read"},

        // A pinned signer: the program's Authenticode signer, and only that.
        {"signer",
         http + signer,
         "",
         {false, true, false},
         "signer pinned, program not signed by a listed signer"},
        {"signer, https and sha256",
         https + signer,
         sha256,
         {false, true, false},
         "signer pinned, program not signed by a listed signer"},
        {"signer list that does not read, https and sha256",
         https + brokenSigner,
         sha256,
         {false, false, false},
         "signer pinned, updateSigner of launcher.ini does not read"},
        // Cut to its 1023-byte field, the list would read as its first entry.
        {"signer list longer than its field",
         http + "updateSigner=" + kDigits + std::string(1000, ' ') + "," + kDigits + "\n",
         "",
         {false, false, false},
         "signer pinned, updateSigner of launcher.ini does not read"},

        // Both pinned: either of the two.
        {"key and signer, https, all proofs",
         https + key + signer,
         signature + sha256,
         {true, true, false},
         "key and signer pinned, signature does not verify, "
         "program not signed by a listed signer"},
        {"key and signer, no signature",
         https + key + signer,
         sha256,
         {false, true, false},
         "key and signer pinned, signature missing, program not signed by a listed signer"},
        {"key that does not read beside a signer",
         http + brokenKey + signer,
         signature,
         {false, false, false},
         "key and signer pinned, updateKey of launcher.ini does not read"},
        {"signer that does not read beside a key",
         http + key + brokenSigner,
         signature,
         {false, false, false},
         "key and signer pinned, updateSigner of launcher.ini does not read"},
    };
    for (const Case& c : cases) {
        // Each case passes through both profile readers, so field sizes and trimming apply just as
        // they do in the launcher.
        UpdateRoads roads = RoadsFor(c.launcherIni, c.updateIni);
        EXPECT_EQ(roads.key, c.open.key) << c.name;
        EXPECT_EQ(roads.signer, c.open.signer) << c.name;
        EXPECT_EQ(roads.channel, c.open.channel) << c.name;
        EXPECT_EQ(AnyRoadOpen(roads), c.open.key || c.open.signer || c.open.channel) << c.name;
        // A program that the channel vouches for must come over it.
        EXPECT_EQ(TransportIrrelevant(roads), c.open.key || c.open.signer) << c.name;
        // The line names the pins first. When the pins read, it then gives each pinned road's
        // failure, key before signer, as the rows with both pinned show.
        EXPECT_EQ(RefusalLine(roads), std::string("update refused: ") + c.line) << c.name;
    }
}

// Open roads also carry decoded sizes: 550 key bytes, 384 signature bytes and one signer. The
// mixed-case digits decode to 32 bytes, with byte 10 being 0xAA from "aa" and byte 31 being 0xFF
// from "FF".
TEST(UpdateTrust, OpenRoadsCarryTheirProofs) {
    UpdateRoads roads = RoadsFor("update=https://h/update.ini\nupdateKey=" + ZeroBytes(550) +
                                     "\nupdateSigner=" + kDigits + "\n",
                                 "signature=" + ZeroBytes(384) + "\n");
    EXPECT_EQ(roads.publisherSignature.keySize, 550u);
    EXPECT_EQ(roads.publisherSignature.signatureSize, 384u);
    EXPECT_EQ(roads.signers.count, 1u);
    UpdateRoads channel = RoadsFor("update=https://h/update.ini\n", "sha256=" + kDigits + "\n");
    EXPECT_TRUE(ListsSigner(roads.signers, channel.sha256));  // the same 64 digits
    EXPECT_EQ(channel.sha256[0], 0x00);
    EXPECT_EQ(channel.sha256[10], 0xAA);
    EXPECT_EQ(channel.sha256[31], 0xFF);
}

// The longest key and signature fit their fields whole; one byte more is
// cut by the reader and then refused.
TEST(UpdateTrust, FieldsHoldTheLongestKeyAndSignature) {
    // 765 bytes: the most that 1020 digits hold, more than a 4096-bit key needs.
    std::string key = ZeroBytes(765);
    // 765 bytes split into 255 groups of three, giving exactly 1020 characters with no '='
    // padding.
    ASSERT_EQ(key.size(), 1020u);
    UpdateRoads roads = RoadsFor("updateKey=" + key + "\n", "signature=" + ZeroBytes(512) + "\n");
    EXPECT_TRUE(roads.key);
    EXPECT_EQ(roads.publisherSignature.keySize, 765u);
    EXPECT_EQ(roads.publisherSignature.signatureSize, 512u);
    // 768 bytes make 1024 characters. The reader cuts them to the field, and the shortened text is
    // refused, so the key road stays closed.
    EXPECT_FALSE(
        RoadsFor("updateKey=" + ZeroBytes(768) + "\n", "signature=" + ZeroBytes(512) + "\n").key);
}

}  // namespace
