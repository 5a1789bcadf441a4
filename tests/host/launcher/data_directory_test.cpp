/*
 * Checks that ChooseDataDirectory gives the install path ending in one backslash, or the temp path
 * when the install path is empty, and that it returns false when the result cannot fit the buffer.
 */
#include "base/data_directory.h"

#include <gtest/gtest.h>

#include <string>

TEST(DataDirectory, AlwaysEndsInASeparator) {
    // Code page 1252 has no double-byte characters.
    LeadByteTest isLeadByte1252 = [](unsigned char) { return false; };
    struct Case {
        const char* installPath;
        const char* tempPath;
        LeadByteTest page;
        const char* folder;
    } cases[] = {
        {"", "C:\\temp\\", IsLeadByte932, "C:\\temp\\"},
        {"C:\\Games\\Demo", "C:\\temp\\", IsLeadByte932, "C:\\Games\\Demo\\"},
        {"C:\\Games\\Demo\\", "C:\\temp\\", IsLeadByte932, "C:\\Games\\Demo\\"},
        {"C:\\\x95\x5C", "C:\\temp\\", IsLeadByte932, "C:\\\x95\x5C\\"},
        {"C:\\Caf\xE9\\", "C:\\temp\\", isLeadByte1252, "C:\\Caf\xE9\\"},
    };
    for (const Case& c : cases) {
        char folder[1024];
        ASSERT_TRUE(ChooseDataDirectory(c.installPath, c.tempPath, folder, sizeof folder, c.page));
        EXPECT_STREQ(folder, c.folder);
    }
    // 1023 characters plus the added separator and the terminator need 1025 bytes, one more than
    // the 1024-byte buffer holds.
    std::string full(1023, 'a');
    char folder[1024];
    EXPECT_FALSE(
        ChooseDataDirectory(full.c_str(), "C:\\temp\\", folder, sizeof folder, IsLeadByte932));
}
