#include "online/update/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, CanonicalTextDecodes) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},        {"Zg==", "f"},          {"Zm8=", "fo"},
        {"Zm9v", "foo"}, {"Zm9vYmFy", "foobar"}, {"+/8A", std::string("\xFB\xFF\x00", 3)},
    };
    for (const Case& c : cases) {
        std::uint8_t bytes[8];
        std::size_t size = 99;
        ASSERT_TRUE(DecodeBase64(c.text, bytes, sizeof bytes, size)) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), c.bytes) << c.text;
    }
}

TEST(Base64, AnythingElseIsRefused) {
    const char* cases[] = {
        "Zg",           // padding missing
        "Zg=",          // length not a multiple of 4
        "Zm9v=",        //
        "Zh==",         // stray bits in the last digit: a second text for "f"
        "Zm9=",         //
        "Zm 9v",        // a blank inside
        "Zm9v\nYmFy",   // a line break inside
        "Zg==Zm9v",     // padding inside
        "====",         //
        "Z===",         // three padding characters
        "-_8A",         // the URL alphabet
        "Zm9v\x80mFy",  // a byte of code page 932
    };
    for (const char* text : cases) {
        std::uint8_t bytes[8];
        std::size_t size = 99;
        EXPECT_FALSE(DecodeBase64(text, bytes, sizeof bytes, size)) << text;
        EXPECT_EQ(size, 0u) << text;
    }
}

TEST(Base64, BytesMustFitTheCapacity) {
    std::uint8_t bytes[6];
    std::size_t size = 0;
    EXPECT_TRUE(DecodeBase64("Zm9vYmFy", bytes, 6, size));
    EXPECT_EQ(size, 6u);
    EXPECT_FALSE(DecodeBase64("Zm9vYmFy", bytes, 5, size));
    EXPECT_TRUE(DecodeBase64("Zm9vYmE=", bytes, 5, size));
    EXPECT_EQ(size, 5u);
}

}  // namespace
