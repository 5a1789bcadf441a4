// The install record against the real registry of the test prefix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/install_record_win32.h"
#include "test_support.h"

namespace {

class InstallRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::DeleteInstallKey(appName_);
        // Filling every byte with 'x' means a field the reader leaves unterminated reads as a long
        // non-empty string, so it cannot pass a comparison by chance.
        std::memset(&record_, 'x', sizeof record_);
    }
    void TearDown() override { test::DeleteInstallKey(appName_); }

    // Writes straight under HKLM\SOFTWARE\velmora\<appName>, any type and any size, so values that
    // a normal writer would never store can be planted; the result of the write is not checked.
    void SetRawValue(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        std::string path = "SOFTWARE\\velmora\\" + appName_;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    void Read() { ReadInstallRecord(appName_.c_str(), record_); }

    std::string appName_ = "InstallRecordTest";
    InstallRecord record_;
};

}  // namespace

TEST_F(InstallRecordTest, ReadsBothValuesOfTheGamesKey) {
    // The bytes above 0x7F must come back unchanged, byte for byte.
    test::SetInstallKey(appName_, "C:\\Games\\\x83\x66\x83\x82", "{1234-ABCD}");
    Read();
    EXPECT_STREQ(record_.install_path, "C:\\Games\\\x83\x66\x83\x82");
    EXPECT_STREQ(record_.install_id, "{1234-ABCD}");
}

TEST_F(InstallRecordTest, MissingKeyOrValueLeavesTheFieldEmpty) {
    Read();
    EXPECT_STREQ(record_.install_path, "");
    EXPECT_STREQ(record_.install_id, "");

    SetRawValue("install_id", REG_SZ, "{ID}", 5);
    // Refilled so the empty path of the first read cannot pass again without a second read.
    std::memset(&record_, 'x', sizeof record_);
    Read();
    EXPECT_STREQ(record_.install_path, "");
    EXPECT_STREQ(record_.install_id, "{ID}");
}

TEST_F(InstallRecordTest, OddValuesNeverLeaveAnUnterminatedField) {
    // A DWORD where a string is expected: the field is left empty rather than filled with the
    // number's bytes.
    DWORD number = 0x41414141;
    SetRawValue("install_path", REG_DWORD, &number, sizeof number);
    std::string tooLong(200, 'i');
    // 200 bytes exceed the field, and the result must be empty, not a truncated prefix.
    SetRawValue("install_id", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() + 1));
    Read();
    EXPECT_STREQ(record_.install_path, "");
    EXPECT_STREQ(record_.install_id, "");

    // A string stored without its terminator still reads as the string.
    SetRawValue("install_id", REG_SZ, "abc", 3);
    Read();
    EXPECT_STREQ(record_.install_id, "abc");

    // Exactly filling the field with its terminator still fits.
    std::string fits(127, 'f');
    // 127 characters plus the terminator make 128 bytes.
    SetRawValue("install_id", REG_SZ, fits.c_str(), static_cast<DWORD>(fits.size() + 1));
    Read();
    EXPECT_EQ(std::string(record_.install_id), fits);
}

TEST_F(InstallRecordTest, OverlongAppNameReadsNothing) {
    // A 300-character name makes the key path itself too long, so nothing is read and the field
    // stays empty.
    std::string name(300, 'n');
    ReadInstallRecord(name.c_str(), record_);
    EXPECT_STREQ(record_.install_path, "");
}
