// The install record against the real registry of the test prefix.
#include <gtest/gtest.h>

#include <string>

#include "base/install_record_win32.h"
#include "test_support.h"

namespace {

class InstallRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::DeleteInstallKey(appName_);
        record_ = {L"stale", L"stale"};
    }
    void TearDown() override { test::DeleteInstallKey(appName_); }

    void SetRawValue(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        std::wstring path = L"SOFTWARE\\velmora\\" + test::Wide(appName_);
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    void SetString(const wchar_t* name, const std::wstring& value) {
        SetRawValue(name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    void Read() { ReadInstallRecord(appName_.c_str(), record_); }

    std::string appName_ = "InstallRecordTest";
    InstallRecord record_;
};

}  // namespace

TEST_F(InstallRecordTest, ReadsBothValuesOfTheGamesKey) {
    test::SetInstallKey(appName_, "C:\\Games\\\x83\x66\x83\x82", "{1234-ABCD}");
    Read();
    EXPECT_EQ(record_.install_path, L"C:\\Games\\デモ");
    EXPECT_EQ(record_.install_id, L"{1234-ABCD}");
    // As the registry stores it: a folder that no single code page can spell.
    SetString(L"install_path", L"C:\\Games\\\uD55C\uAD6D\uC5B4\u00FC");
    Read();
    EXPECT_EQ(record_.install_path, L"C:\\Games\\\uD55C\uAD6D\uC5B4\u00FC");
}

TEST_F(InstallRecordTest, MissingKeyOrValueLeavesTheFieldEmpty) {
    Read();
    EXPECT_EQ(record_.install_path, L"");
    EXPECT_EQ(record_.install_id, L"");

    SetString(L"install_id", L"{ID}");
    record_ = {L"stale", L"stale"};
    Read();
    EXPECT_EQ(record_.install_path, L"");
    EXPECT_EQ(record_.install_id, L"{ID}");
}

TEST_F(InstallRecordTest, OddValuesAndValuesTooLongForTheirFieldsReadEmpty) {
    DWORD number = 0x41414141;
    SetRawValue(L"install_path", REG_DWORD, &number, sizeof number);
    SetString(L"install_id", std::wstring(200, L'i'));
    Read();
    EXPECT_EQ(record_.install_path, L"");
    EXPECT_EQ(record_.install_id, L"");

    // A string stored without its terminator still reads as the string.
    SetRawValue(L"install_id", REG_SZ, L"abc", 3 * sizeof(wchar_t));
    Read();
    EXPECT_EQ(record_.install_id, L"abc");

    // The field holds 127 bytes of 932 text: 127 letters, or 63 Japanese
    // characters, but not 64.
    for (const std::wstring& fits : {std::wstring(127, L'f'), std::wstring(63, L'\u30B2')}) {
        SetString(L"install_id", fits);
        Read();
        EXPECT_EQ(record_.install_id, fits);
    }
    SetString(L"install_id", std::wstring(64, L'\u30B2'));
    Read();
    EXPECT_EQ(record_.install_id, L"");
}

TEST_F(InstallRecordTest, OverlongAppNameReadsNothing) {
    std::string name(300, 'n');
    ReadInstallRecord(name.c_str(), record_);
    EXPECT_EQ(record_.install_path, L"");
}
