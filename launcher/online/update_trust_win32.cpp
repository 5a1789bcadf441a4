// SHA-256 through CryptoAPI needs Windows XP with Service Pack 3; the
// headers offer it only when told so.
#define NTDDI_VERSION 0x05010300
#include "update_trust_win32.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace {

// The file is read in blocks of this size into one buffer that is reused for every read.
constexpr DWORD kReadBlock = 64 * 1024;

class CryptoHash {
  public:
    // hash_ is set to 0 when the hash cannot be created; if the provider itself fails to open,
    // provider_ and hash_ both stay 0. Only ready() tests for this.
    CryptoHash() {
        if (CryptAcquireContextA(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
            !CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash_))
            hash_ = 0;
    }
    // The hash is destroyed before the provider that made it is released.
    ~CryptoHash() {
        if (hash_ != 0) CryptDestroyHash(hash_);
        if (provider_ != 0) CryptReleaseContext(provider_, 0);
    }
    CryptoHash(const CryptoHash&) = delete;
    CryptoHash& operator=(const CryptoHash&) = delete;

    bool ready() const { return hash_ != 0; }
    bool Add(const BYTE* bytes, DWORD size) {
        return CryptHashData(hash_, bytes, size, 0) != FALSE;
    }
    bool Finish(BYTE (&digest)[32]) {
        DWORD size = sizeof digest;
        return CryptGetHashParam(hash_, HP_HASHVAL, digest, &size, 0) && size == sizeof digest;
    }

  private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

}  // namespace

bool HasSha256(HANDLE file, const std::uint8_t (&digest)[32]) {
    CryptoHash hash;
    // Rewinding makes hashing start from the first byte, whatever earlier reads did with the
    // handle.
    if (!hash.ready() || SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    std::vector<BYTE> block(kReadBlock);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, block.data(), kReadBlock, &got, nullptr)) return false;
        // ReadFile succeeding with zero bytes read is the end of the file.
        if (got == 0) break;
        if (!hash.Add(block.data(), got)) return false;
    }
    BYTE actual[32];
    if (!hash.Finish(actual)) return false;
    // Every byte is compared and the differences are OR-ed, so the time taken does not depend on
    // where a mismatch lies.
    BYTE difference = 0;
    for (int i = 0; i < 32; ++i) difference |= actual[i] ^ digest[i];
    return difference == 0;
}

bool HasValidSignature(HANDLE file, const char* path) {
    // Passing -1 makes the first call count the whole string including its terminator, so length
    // already has room for it; zero means the conversion failed.
    int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) return false;
    std::vector<wchar_t> widePath(length);
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath.data(), length);

    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = widePath.data();
    fileInfo.hFile = file;
    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof trust;
    trust.dwUIChoice = WTD_UI_NONE;
    trust.fdwRevocationChecks = WTD_REVOKE_NONE;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &fileInfo;
    trust.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // The verdict comes from the first call. The second call, with WTD_STATEACTION_CLOSE, only
    // releases the state kept by the first, and its result is ignored.
    LONG verdict = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &trust);
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &trust);
    return verdict == ERROR_SUCCESS;
}
