#include "online/update/base64.h"

#include <cstring>

namespace {

// The value of a base64 digit; -1 for any other byte, padding included.
int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool DecodeBase64(const char* text, std::uint8_t* dest, std::size_t capacity, std::size_t& size) {
    size = 0;
    std::size_t length = std::strlen(text);
    if (length % 4 != 0) return false;
    std::size_t padding = 0;
    while (padding < 2 && padding < length && text[length - 1 - padding] == '=') ++padding;
    std::size_t digits = length - padding;
    std::size_t bytes = length / 4 * 3 - padding;
    if (bytes > capacity) return false;

    std::uint32_t bits = 0;
    int held = 0;  // bits gathered and not yet written
    std::size_t written = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int value = DigitValue(text[i]);
        if (value < 0) return false;
        bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xFFFF;
        held += 6;
        if (held >= 8) {
            held -= 8;
            dest[written++] = static_cast<std::uint8_t>(bits >> held);
        }
    }
    // The bits of the last digit that no byte uses must be zero.
    if ((bits & ((1u << held) - 1)) != 0) return false;
    size = written;
    return true;
}
