#pragma once
// A SHA-256 digest written as 64 hexadecimal digits, in either letter case:
// update.ini's sha256 value and the certificate fingerprints of launcher.ini.
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kSha256Size = 32;

// The digest that the length bytes at text stand for. False unless they are
// exactly 64 hexadecimal digits.
bool ParseSha256Text(const char* text, std::size_t length, std::uint8_t (&digest)[kSha256Size]);
