/*
 * Grabs screen pixels and writes them as a PNG without an image library. CaptureScreen copies the
 * area through a memory DC into a 32-bit top-down DIB section and converts each pixel to a
 * COLORREF. SavePng lays the rows out as PNG raw data and wraps them in a zlib stream of stored,
 * uncompressed deflate blocks closed by an Adler-32 checksum. It then writes the IHDR, IDAT and
 * IEND chunks, each ending in its Crc32.
 */
#include "screen_capture.h"

#include <cstdint>
#include <cstdio>

namespace {

std::uint32_t Crc32(const std::vector<std::uint8_t>& data, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& body) {
    // The length counts the body only, while the CRC covers type and body but not the length.
    PutBigEndian(png, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBigEndian(png, Crc32(typed, 0));
}

}  // namespace

ScreenShot CaptureScreen(const RECT& area) {
    ScreenShot shot;
    shot.width = area.right - area.left;
    shot.height = area.bottom - area.top;
    // An empty or inverted area gives a 0 by 0 shot with no pixels.
    if (shot.width <= 0 || shot.height <= 0) return ScreenShot{};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, area.left, area.top, SRCCOPY);
    // Finishes pending GDI drawing before the DIB bits are read directly.
    GdiFlush();
    const std::uint8_t* bgrx = static_cast<const std::uint8_t*>(bits);
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = RGB(bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]);
    // The old object goes back first, so the bitmap is no longer selected when it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

bool SavePng(const std::string& path, const ScreenShot& shot) {
    // Each row takes 1 + 3 × width bytes, so a 2 by 2 shot gives 14.
    std::vector<std::uint8_t> raw;  // filter byte 0, then RGB, per row
    for (int y = 0; y < shot.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < shot.width; ++x) {
            COLORREF c = shot.At(x, y);
            raw.push_back(GetRValue(c));
            raw.push_back(GetGValue(c));
            raw.push_back(GetBValue(c));
        }
    }
    // zlib header for deflate with no preset dictionary; 0x7801 is a multiple of 31, as the header
    // check requires.
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Adler-32 over the raw data, modulo 65521; it is stored big-endian after the last block.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t pos = 0;
    // The do-while emits at least one block, so an empty image still gets a final block of length
    // 0. Blocks hold at most 65535 bytes, so 70000 raw bytes give one block of 65535, then a final
    // one of 4465.
    do {
        std::size_t length = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        zlib.push_back(pos + length == raw.size() ? 1 : 0);  // last block
        // LEN in little-endian order, followed by its ones' complement NLEN.
        zlib.push_back(static_cast<std::uint8_t>(length));
        zlib.push_back(static_cast<std::uint8_t>(length >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~length));
        zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + pos, raw.begin() + pos + length);
        pos += length;
    } while (pos < raw.size());
    PutBigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(shot.width));
    PutBigEndian(header, static_cast<std::uint32_t>(shot.height));
    // Bit depth 8 and colour type 2 (RGB), then default compression, default filter and no
    // interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // False when the file cannot be opened, is written short or fails to close.
    return std::fclose(file) == 0 && written;
}
