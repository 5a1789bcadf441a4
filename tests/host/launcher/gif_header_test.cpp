/*
 * ReadGifHeader reports a GIF when the first three bytes are upper-case GIF, without examining the
 * version bytes after them. It then reads width and height as signed little-endian 16-bit values
 * from bytes 6 to 9, taking missing bytes as zero. For anything else it returns false and leaves
 * the size alone. ReadGifFile reads the same header from an open file.
 */
#include "online/banner/gif_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(GifHeader, SignatureAndSignedSizes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool gif;
        std::int32_t width, height;
    } cases[] = {
        {"468 x 60", std::string("GIF89a\xD4\x01\x3C\x00\xF7\x00\x00", 13), true, 468, 60},
        {"version not examined", std::string("GIFxyz\x01\x00\x02\x00", 10), true, 1, 2},
        {"zero size", std::string("GIF87a\0\0\0\0\0\0\0", 13), true, 0, 0},
        {"negative width", std::string("GIF89a\xFF\xFF\x3C\x00", 10), true, -1, 60},
        {"0x8000 height", std::string("GIF89a\x10\x00\x00\x80", 10), true, 16, -32768},
        {"cut after the width: height reads 0", std::string("GIF89a\x20\x00", 8), true, 32, 0},
        {"signature only", "GIF", true, 0, 0},
        {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), false, 0, 0},
        {"JPEG", std::string("\xFF\xD8\xFF\xE0", 4), false, 0, 0},
        {"lower-case signature", "gif89a\x01\x00\x01\x00", false, 0, 0},
        {"cut signature", "GI", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Seeded with 111 and 222 so a non-GIF input that wrote to the size would be caught.
        GifSize size{111, 222};
        bool gif = ReadGifHeader(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                 c.bytes.size(), size);
        EXPECT_EQ(gif, c.gif) << c.name;
        if (c.gif) {
            EXPECT_EQ(size.width, c.width) << c.name;
            EXPECT_EQ(size.height, c.height) << c.name;
        } else {
            // Not a GIF: the size is left as it was.
            EXPECT_EQ(size.width, 111) << c.name;
            EXPECT_EQ(size.height, 222) << c.name;
        }
    }
}

TEST(GifHeader, ReadsTheFile) {
    std::string path = std::string(::testing::TempDir()) + "gif_header_test.gif";
    // Width bytes D4 01 are 0x01D4 = 468 and height bytes 3C 00 are 60; 1000 filler bytes follow,
    // so the file is longer than its header.
    std::ofstream(path, std::ios::binary)
        << std::string("GIF89a\xD4\x01\x3C\x00\x00\x00\x00", 13) << std::string(1000, 'x');
    GifSize size{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(ReadGifFile(file, size));
    std::fclose(file);
    EXPECT_EQ(size.width, 468);
    EXPECT_EQ(size.height, 60);
    std::remove(path.c_str());
    // A null file gives false.
    EXPECT_FALSE(ReadGifFile(nullptr, size));
}

}  // namespace
