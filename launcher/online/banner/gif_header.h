#pragma once
// The size of the banner picture, read from the first 13 bytes of a GIF
// file: the signature "GIF", three version bytes (not examined), then the
// logical screen width and height, each a little-endian 16-bit value taken as
// signed, so that 0x8000 and above read as negative sizes.
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct GifSize {
    std::int32_t width;
    std::int32_t height;
};

inline constexpr std::size_t kGifHeaderSize = 13;

// The size from the header bytes; a shorter header counts as padded with zero
// bytes. False when the bytes do not begin with the GIF signature.
bool ReadGifHeader(const std::uint8_t* bytes, std::size_t size, GifSize& out);

// ReadGifHeader on the first bytes of file; false when file is null (it
// could not be opened) or no GIF.
bool ReadGifFile(std::FILE* file, GifSize& out);
