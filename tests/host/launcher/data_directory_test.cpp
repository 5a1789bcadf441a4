#include "base/data_directory.h"

#include <gtest/gtest.h>

#include <string>

TEST(DataDirectory, AlwaysEndsInASeparator) {
    struct Case {
        const wchar_t* installPath;
        const wchar_t* tempPath;
        const wchar_t* folder;
    } cases[] = {
        {L"", L"C:\\temp\\", L"C:\\temp\\"},
        {L"C:\\Games\\Demo", L"C:\\temp\\", L"C:\\Games\\Demo\\"},
        {L"C:\\Games\\Demo\\", L"C:\\temp\\", L"C:\\Games\\Demo\\"},
        {L"C:\\\u8868", L"C:\\temp\\", L"C:\\\u8868\\"},  // 表, whose 932 trail byte is 0x5C
        {L"C:\\Caf\u00E9 \u65E5\u672C", L"C:\\temp\\", L"C:\\Caf\u00E9 \u65E5\u672C\\"},
    };
    for (const Case& c : cases) {
        std::wstring folder;
        ASSERT_TRUE(ChooseDataDirectory(c.installPath, c.tempPath, folder, 1024));
        EXPECT_EQ(folder, c.folder);
    }
    std::wstring folder = L"old";
    EXPECT_FALSE(ChooseDataDirectory(std::wstring(1023, L'a'), L"C:\\temp\\", folder, 1024));
    EXPECT_EQ(folder, L"");
}
