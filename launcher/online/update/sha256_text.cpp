/*
 * Parses 64 hexadecimal digits into 32 bytes, two digits to each byte, high digit first.
 */
#include "online/update/sha256_text.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseSha256Text(const char* text, std::size_t length, std::uint8_t (&digest)[kSha256Size]) {
    if (length != 2 * kSha256Size) return false;
    for (std::size_t i = 0; i < kSha256Size; ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // For example, "a3" gives 10 << 4 | 3, which is 0xA3.
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}
