// The checks behind the update program's roads of trust, in process, on the
// material that make_trust_material.sh made for this build: CryptoAPI's RSA
// verification and WinVerifyTrust with the launcher's own signer comparison.
#include "online/update/update_trust_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/update/base64.h"
#include "test_support.h"

namespace {

// Reads a file made for this build from the build folder's trust subfolder, whole and as bytes.
std::string Made(const std::string& name) {
    return test::ReadFileBytes(test::BuildFolder() + "\\trust\\" + name);
}

// The value of the "key=value" line of a made file.
std::string Value(const std::string& name) {
    std::string line = test::ReadFirstLine(test::BuildFolder() + "\\trust\\" + name);
    // When the line holds no '=', find returns npos and npos + 1 wraps to 0, so the whole line
    // comes back.
    return line.substr(line.find('=') + 1);
}

// The update program, written to a file and held open as the launcher holds it.
class ProgramFile {
  public:
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
    // return void, which a constructor does not count as. The handle shares only reading, so while
    // it is held no other opener can write to or delete the file.
    ProgramFile(const test::ScratchFolder& folder, const std::string& bytes)
        : path_(folder / "update.exe") {
        EXPECT_TRUE(test::WriteFileBytes(path_, bytes));
        handle_ = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
    }
    // The handle is closed before the delete because a file open without delete sharing cannot be
    // deleted. Every row writes to the same update.exe, so each object must be gone before the
    // next is made.
    ~ProgramFile() {
        CloseHandle(handle_);
        DeleteFileA(path_.c_str());
    }
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;
    HANDLE handle() const { return handle_; }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
    HANDLE handle_;
};

class UpdateTrust : public ::testing::Test {
  protected:
    // The members below are read by the constructor, before SetUp runs. These checks stop the test
    // when the made material is missing, so that a missing file does not surface as a row that
    // simply fails.
    void SetUp() override {
        ASSERT_FALSE(standIn_.empty());
        ASSERT_FALSE(signerSigned_.empty());
    }
    test::ScratchFolder folder_{"update_trust"};
    std::string standIn_ = test::ReadFileBytes(test::BuildFolder() + "\\standin.exe");
    std::string signerSigned_ = Made("signer_standin.exe");
};

// Decodes the base64 key and signature into the fixed buffers of a value-initialised proof,
// recording each decoded length.
PublisherSignature Proof(const std::string& key, const std::string& signature) {
    PublisherSignature proof{};
    EXPECT_TRUE(DecodeBase64(key.c_str(), proof.key, sizeof proof.key, proof.keySize));
    EXPECT_TRUE(DecodeBase64(signature.c_str(), proof.signature, sizeof proof.signature,
                             proof.signatureSize));
    return proof;
}

// Each row checks two things apart. The signature over the held file decides holds, and the key
// alone decides usableKey. "another program", for example, pairs a usable key and its own
// signature with different file bytes, so the key is usable but the signature does not hold.
TEST_F(UpdateTrust, PublisherSignatureByAnRsaKeyOf2048To4096Bits) {
    std::string signature4096 = Value("standin.signature");
    std::string signature2048 = Value("key2048.signature");
    // 510 bytes of a 4096-bit signature: a signature of the wrong length.
    std::string cut4096 = signature4096.substr(0, 680);
    std::string otherProgram = Made("self_signed_standin.exe");
    struct Row {
        const char* name;
        std::string key, signature;
        const std::string* program;
        bool holds;
        bool usableKey;  // the key alone: RSA of 2048 to 4096 bits
    } rows[] = {
        {"4096 bits", Value("publisher.updateKey"), signature4096, &standIn_, true, true},
        {"2048 bits", Value("key2048.updateKey"), signature2048, &standIn_, true, true},
        {"another program", Value("publisher.updateKey"), signature4096, &otherProgram, false,
         true},
        {"signature by another key", Value("key2048.updateKey"), Value("other.signature"),
         &standIn_, false, true},
        {"signature of another key's length", Value("key2048.updateKey"), signature4096, &standIn_,
         false, true},
        {"signature cut", Value("publisher.updateKey"), cut4096, &standIn_, false, true},
        {"1024 bits", Value("key1024.updateKey"), Value("key1024.signature"), &standIn_, false,
         false},
        {"not an RSA key", Value("ec.updateKey"), signature2048, &standIn_, false, false},
        {"bytes that are no key", "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA", signature2048,
         &standIn_, false, false},
    };
    // SCOPED_TRACE names the row in any failure. Each row writes its program to a fresh file
    // before checking it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFile program(folder_, *row.program);
        PublisherSignature proof = Proof(row.key, row.signature);
        EXPECT_EQ(HasPublisherSignature(program.handle(), proof), row.holds);
        EXPECT_EQ(IsPublisherKey(proof), row.usableKey);
    }
}

// The signer list is parsed from text and then compared with the Authenticode signer of each file.
// A list passes if any one of its fingerprints matches.
TEST_F(UpdateTrust, AuthenticodeSignerMustBeAPinnedCertificate) {
    std::string pinned = Value("publisher.updateSigner");
    std::string offByOne = pinned;
    // Flipping the last digit between '0' and '1' always changes it. A fingerprint ending in '7'
    // ends in '0', and one ending in '0' ends in '1'.
    offByOne.back() = offByOne.back() == '0' ? '1' : '0';
    std::string tampered = signerSigned_;
    // Flipping the lowest bit of byte 1024 changes the file's contents while the embedded
    // signature stays the same.
    tampered[1024] ^= 0x01;  // a byte of the code: the signature no longer matches
    std::string other = Made("other_signer_standin.exe");
    std::string selfSigned = Made("self_signed_standin.exe");
    struct Row {
        const char* name;
        const std::string* program;
        std::string signers;
        bool holds;
    } rows[] = {
        {"pinned", &signerSigned_, pinned, true},
        {"pinned, second of two", &signerSigned_, offByOne + ", " + pinned, true},
        {"another publisher's certificate", &other, pinned, false},
        {"self-signed certificate", &selfSigned, pinned, false},
        {"unsigned", &standIn_, pinned, false},
        {"changed after signing", &tampered, pinned, false},
        {"fingerprint one digit off", &signerSigned_, offByOne, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignerList signers;
        ASSERT_TRUE(ParseSignerList(row.signers.c_str(), signers));
        ProgramFile program(folder_, *row.program);
        // The check is given both the held handle and the same file's path, as a wide string.
        EXPECT_EQ(IsSignedByOneOf(program.handle(), test::Wide(program.path()), signers),
                  row.holds);
    }
}

TEST_F(UpdateTrust, Sha256OfTheWholeFile) {
    std::uint8_t sha256[kSha256Size];
    // Only the first 64 characters of the made file are kept: the hex digits of the digest, two
    // per byte.
    std::string digits = Made("standin.sha256").substr(0, 64);
    ASSERT_TRUE(ParseSha256Text(digits.c_str(), digits.size(), sha256));
    {
        ProgramFile program(folder_, standIn_);
        EXPECT_TRUE(HasSha256(program.handle(), sha256));
    }
    // One zero byte appended changes the digest, so the whole file is hashed and not just a prefix
    // of it.
    ProgramFile longer(folder_, standIn_ + '\0');
    EXPECT_FALSE(HasSha256(longer.handle(), sha256));
}

}  // namespace
