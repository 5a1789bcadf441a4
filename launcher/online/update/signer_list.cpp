/*
 * Reads comma-separated fingerprints into a fixed array and looks one up. Each entry has its
 * blanks dropped and is then parsed as 64 hexadecimal digits. The first entry that fails, or one
 * past kMaxSigners, empties the whole list.
 */
#include "online/update/signer_list.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One entry, from text up to end, without its blanks; false when it is no fingerprint.
bool ParseEntry(const char* text, const char* end, std::uint8_t (&fingerprint)[kSha256Size]) {
    char digits[2 * kSha256Size];
    std::size_t count = 0;
    for (const char* c = text; c != end; ++c) {
        if (IsBlank(*c)) continue;
        // A 65th non-blank character is refused here, before it could overrun the 64-character
        // buffer.
        if (count == sizeof digits) return false;
        digits[count++] = *c;
    }
    return ParseSha256Text(digits, count, fingerprint);
}

}  // namespace

bool ParseSignerList(const char* text, SignerList& list) {
    list.count = 0;
    for (const char* entry = text;;) {
        const char* comma = std::strchr(entry, ',');
        // The last entry runs to the terminator; a trailing comma leaves an empty last entry,
        // which fails.
        const char* end = comma != nullptr ? comma : entry + std::strlen(entry);
        if (list.count == kMaxSigners || !ParseEntry(entry, end, list.fingerprints[list.count])) {
            list.count = 0;
            return false;
        }
        ++list.count;
        if (comma == nullptr) return true;
        entry = comma + 1;
    }
}

bool ListsSigner(const SignerList& list, const std::uint8_t (&fingerprint)[kSha256Size]) {
    for (std::size_t i = 0; i < list.count; ++i) {
        if (std::memcmp(list.fingerprints[i], fingerprint, kSha256Size) == 0) return true;
    }
    return false;
}
