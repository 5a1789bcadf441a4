/*
 * Reads the GIF signature and the two signed size words, either from a byte buffer or from the
 * start of an open file.
 */
#include "online/banner/gif_header.h"

#include <cstdio>

namespace {

std::int32_t SignedWord(const std::uint8_t* bytes) {
    // The bytes 0x00 0x80 make 0x8000, which the int16 cast turns into -32768 before it widens to
    // 32 bits.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

bool ReadGifHeader(const std::uint8_t* bytes, std::size_t size, GifSize& out) {
    std::uint8_t header[kGifHeaderSize] = {};
    // At most 13 bytes are copied and the rest stay zero, so a 3-byte file "GIF" reads as 0 x 0.
    for (std::size_t i = 0; i < size && i < kGifHeaderSize; ++i) header[i] = bytes[i];
    if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F') return false;
    out.width = SignedWord(header + 6);
    out.height = SignedWord(header + 8);
    return true;
}

bool ReadGifFile(std::FILE* file, GifSize& out) {
    if (file == nullptr) return false;
    std::uint8_t header[kGifHeaderSize];
    // A short read passes its smaller count on to ReadGifHeader.
    std::size_t got = std::fread(header, 1, sizeof header, file);
    return ReadGifHeader(header, got, out);
}
