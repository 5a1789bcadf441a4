// SHA-256 through CryptoAPI needs Windows XP with Service Pack 3; the
// headers offer it only when told so.
#define NTDDI_VERSION 0x05010300
#include "online/update/update_trust_win32.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>
#include <vector>

namespace {

// Files are hashed in blocks of this size, so a program of any length needs only this much buffer
// at once; AddFile allocates one such block per call.
constexpr DWORD kReadBlock = 64 * 1024;

// A context of the provider that has SHA-256 and RSA, with no stored keys.
class CryptoProvider {
  public:
    // CRYPT_VERIFYCONTEXT opens the provider without a key container, which is all that hashing
    // and importing a public key need. On failure handle_ is set back to 0, and the callers here
    // test get() against 0 before relying on it.
    CryptoProvider() {
        if (!CryptAcquireContextA(&handle_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
            handle_ = 0;
    }
    ~CryptoProvider() {
        if (handle_ != 0) CryptReleaseContext(handle_, 0);
    }
    CryptoProvider(const CryptoProvider&) = delete;
    CryptoProvider& operator=(const CryptoProvider&) = delete;
    HCRYPTPROV get() const { return handle_; }

  private:
    HCRYPTPROV handle_ = 0;
};

// Owns one SHA-256 hash object. A zero handle marks a failed start, and Add and Finish then return
// false without calling CryptoAPI, so a chain of && stops at the first failure.
class Sha256Hash {
  public:
    explicit Sha256Hash(const CryptoProvider& provider) {
        if (provider.get() == 0 || !CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, &hash_))
            hash_ = 0;
    }
    ~Sha256Hash() {
        if (hash_ != 0) CryptDestroyHash(hash_);
    }
    Sha256Hash(const Sha256Hash&) = delete;
    Sha256Hash& operator=(const Sha256Hash&) = delete;
    HCRYPTHASH get() const { return hash_; }

    bool Add(const BYTE* bytes, DWORD size) {
        return hash_ != 0 && CryptHashData(hash_, bytes, size, 0) != FALSE;
    }
    // The whole file, from its first byte.
    bool AddFile(HANDLE file) {
        // Rewinding first keeps the digest independent of where earlier reads left the shared
        // handle, so the same open handle can be hashed again by another road's check.
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
        std::vector<BYTE> block(kReadBlock);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file, block.data(), kReadBlock, &got, nullptr)) return false;
            // ReadFile succeeding with zero bytes read marks the end of the file; a read error
            // fails the whole hash instead.
            if (got == 0) return true;
            if (!Add(block.data(), got)) return false;
        }
    }
    // The size check rejects any hash value that is not exactly kSha256Size bytes.
    bool Finish(BYTE (&digest)[kSha256Size]) {
        DWORD size = sizeof digest;
        return hash_ != 0 && CryptGetHashParam(hash_, HP_HASHVAL, digest, &size, 0) &&
               size == sizeof digest;
    }

  private:
    HCRYPTHASH hash_ = 0;
};

// Owns an imported key handle: out() gives CryptoAPI the address to fill, and the destructor
// releases whatever was stored there.
class CryptoKey {
  public:
    CryptoKey() = default;
    ~CryptoKey() {
        if (key_ != 0) CryptDestroyKey(key_);
    }
    CryptoKey(const CryptoKey&) = delete;
    CryptoKey& operator=(const CryptoKey&) = delete;
    HCRYPTKEY* out() { return &key_; }
    HCRYPTKEY get() const { return key_; }

  private:
    HCRYPTKEY key_ = 0;
};

// Every byte is compared and the differences are OR-ed together, so the time taken does not depend
// on where the first mismatch lies.
bool SameDigest(const BYTE (&a)[kSha256Size], const std::uint8_t (&b)[kSha256Size]) {
    BYTE difference = 0;
    for (std::size_t i = 0; i < kSha256Size; ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

// The publisher's key from its DER SubjectPublicKeyInfo: RSA only, of kMinKeyBits to kMaxKeyBits.
bool ImportPublisherKey(const CryptoProvider& provider, const PublisherSignature& proof,
                        CryptoKey& key, DWORD& bits) {
    // CRYPT_DECODE_ALLOC_FLAG makes the decoder allocate info; it is released with LocalFree once
    // the key has been imported from it.
    CERT_PUBLIC_KEY_INFO* info = nullptr;
    DWORD infoSize = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, proof.key,
                             static_cast<DWORD>(proof.keySize), CRYPT_DECODE_ALLOC_FLAG, nullptr,
                             &info, &infoSize))
        return false;
    // Only the rsaEncryption object identifier is accepted; any other algorithm, or a missing one,
    // leaves imported false without importing anything.
    bool imported = info->Algorithm.pszObjId != nullptr &&
                    lstrcmpA(info->Algorithm.pszObjId, szOID_RSA_RSA) == 0 &&
                    CryptImportPublicKeyInfo(provider.get(), X509_ASN_ENCODING, info, key.out());
    LocalFree(info);
    // KP_KEYLEN gives the modulus size in bits: 2048 lies inside the range, while 1024 or 8192 is
    // refused even though the import itself worked.
    DWORD size = sizeof bits;
    return imported &&
           CryptGetKeyParam(key.get(), KP_KEYLEN, reinterpret_cast<BYTE*>(&bits), &size, 0) &&
           bits >= kMinKeyBits && bits <= kMaxKeyBits;
}

}  // namespace

// A provider that fails to open leaves the hash unready, so the result is false rather than a
// comparison with an unset digest.
bool HasSha256(HANDLE file, const std::uint8_t (&sha256)[kSha256Size]) {
    CryptoProvider provider;
    Sha256Hash hash(provider);
    BYTE actual[kSha256Size];
    return hash.AddFile(file) && hash.Finish(actual) && SameDigest(actual, sha256);
}

// The key is imported into a throwaway context only to learn whether it is usable, and it is
// released on return.
bool IsPublisherKey(const PublisherSignature& proof) {
    CryptoProvider provider;
    CryptoKey key;
    DWORD bits = 0;
    return provider.get() != 0 && ImportPublisherKey(provider, proof, key, bits);
}

bool HasPublisherSignature(HANDLE file, const PublisherSignature& proof) {
    CryptoProvider provider;
    CryptoKey key;
    DWORD bits = 0;
    // The signature must be exactly as long as the modulus: a 2048-bit key gives 2048 / 8 = 256
    // bytes, so a 255-byte or 257-byte signature fails before any hashing.
    if (provider.get() == 0 || !ImportPublisherKey(provider, proof, key, bits) ||
        proof.signatureSize != bits / 8)
        return false;
    Sha256Hash hash(provider);
    if (!hash.AddFile(file)) return false;
    // CryptoAPI takes the signature's bytes least significant first.
    BYTE reversed[sizeof proof.signature];
    // For a 256-byte signature, reversed[0] is proof.signature[255] and reversed[255] is
    // proof.signature[0]. Only the first signatureSize bytes are filled, and only those are passed
    // on.
    for (std::size_t i = 0; i < proof.signatureSize; ++i)
        reversed[i] = proof.signature[proof.signatureSize - 1 - i];
    // With no description and no flags, the signature is checked against the hash just computed,
    // using the imported key.
    return CryptVerifySignatureA(hash.get(), reversed, static_cast<DWORD>(proof.signatureSize),
                                 key.get(), nullptr, 0) != FALSE;
}

// WinVerifyTrust is given the caller's open handle along with the path.
bool IsSignedByOneOf(HANDLE file, const std::wstring& path, const SignerList& signers) {
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = path.c_str();
    fileInfo.hFile = file;
    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof trust;
    trust.dwUIChoice = WTD_UI_NONE;
    trust.fdwRevocationChecks = WTD_REVOKE_NONE;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &fileInfo;
    // WTD_STATEACTION_VERIFY keeps the verification state after the call so that the signer's
    // certificate can be read from it. It must later be released with WTD_STATEACTION_CLOSE.
    trust.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE as the window tells WinVerifyTrust that there is no interactive user.
    HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    bool verified = WinVerifyTrust(noWindow, &action, &trust) == ERROR_SUCCESS;

    // The certificate that signed the file: the first of its signer's chain.
    bool listed = false;
    // The signer chain is walked only when verification succeeded; any step that yields null
    // leaves listed false.
    CRYPT_PROVIDER_DATA* data =
        verified ? WTHelperProvDataFromStateData(trust.hWVTStateData) : nullptr;
    CRYPT_PROVIDER_SGNR* signer =
        data != nullptr ? WTHelperGetProvSignerFromChain(data, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* certificate =
        signer != nullptr ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (certificate != nullptr && certificate->pCert != nullptr) {
        CryptoProvider provider;
        Sha256Hash hash(provider);
        BYTE fingerprint[kSha256Size];
        // The fingerprint is the SHA-256 of the certificate's whole DER encoding, and that is what
        // the signer list is matched against.
        listed = hash.Add(certificate->pCert->pbCertEncoded, certificate->pCert->cbCertEncoded) &&
                 hash.Finish(fingerprint) && ListsSigner(signers, fingerprint);
    }
    // The state is closed whether or not verification succeeded, releasing what the first call
    // kept.
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &trust);
    return listed;
}
