#pragma once
// Base64 with the standard alphabet and "=" padding, as openssl and
// base64 -w0 write it: the publisher's key and signatures reach the launcher
// in this form. Only the one canonical text of a byte sequence decodes (no
// blanks or line breaks inside, padding exactly as needed, no stray bits in
// the last digit), so that a value means one thing or nothing.
#include <cstddef>
#include <cstdint>

// The bytes that text stands for, into dest. False (size 0) when text is not
// canonical base64 or its bytes would not fit in capacity.
bool DecodeBase64(const char* text, std::uint8_t* dest, std::size_t capacity, std::size_t& size);
