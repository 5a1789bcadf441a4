// Which page the news pane shows: the stored news file in the data directory,
// else the one in the launcher's folder, else the no-news text.
#include "online/news/news_pane_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

class NewsAddress : public ::testing::Test {
  protected:
    void SetUp() override {
        GetCurrentDirectoryW(MAX_PATH, previous_);
        SetCurrentDirectoryW(test::Wide(launcherFolder_.path()).c_str());
        record_.install_path = test::Wide(dataFolder_.path());
    }
    void TearDown() override { SetCurrentDirectoryW(previous_); }
    std::wstring Address() { return ChooseNewsAddress(record_); }
    static std::wstring FileAddress(const std::string& path) {
        return L"file://" + test::Wide(path);
    }
    InstallRecord record_{};
    test::ScratchFolder dataFolder_{"news-data"};
    test::ScratchFolder launcherFolder_{"news-launcher"};
    wchar_t previous_[MAX_PATH] = L"";
};

TEST_F(NewsAddress, StoredPageThenLauncherFolderThenNoNews) {
    EXPECT_EQ(Address(), L"about:ニュースはありません");
    ASSERT_TRUE(test::WriteFileBytes(launcherFolder_ / "news.htm", "<p>old</p>"));
    EXPECT_EQ(Address(), FileAddress(launcherFolder_ / "news.htm"));
    ASSERT_TRUE(test::WriteFileBytes(dataFolder_ / "news.htm", "<p>new</p>"));
    EXPECT_EQ(Address(), FileAddress(dataFolder_ / "news.htm"));
}

TEST_F(NewsAddress, InstallPathWithTrailingSeparatorGetsNoSecondOne) {
    ASSERT_TRUE(test::WriteFileBytes(dataFolder_ / "news.htm", "<p>new</p>"));
    record_.install_path += L"\\";
    EXPECT_EQ(Address(), FileAddress(dataFolder_ / "news.htm"));
}

// The address is UTF-16 to the end: the pane gets a folder named in any
// script as it is.
TEST_F(NewsAddress, AnInstallFolderNamedInAnyScript) {
    std::wstring folder = test::Wide(dataFolder_.path()) + L"\\\uD55C\uAD6D\uC5B4\u00FC";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(test::WriteFileBytes(folder + L"\\news.htm", "<p>new</p>"));
    record_.install_path = folder;
    EXPECT_EQ(Address(), L"file://" + folder + L"\\news.htm");
}

TEST_F(NewsAddress, UnreadableOrUnfittingPagesAreSkipped) {
    // A folder of that name cannot be read as a page.
    CreateDirectoryA((dataFolder_ / "news.htm").c_str(), nullptr);
    EXPECT_EQ(Address(), L"about:ニュースはありません");
    RemoveDirectoryA((dataFolder_ / "news.htm").c_str());
    // A data directory too long for the path buffer is not used cut short.
    record_.install_path = test::Wide(dataFolder_.path() + "\\" + std::string(1000, 'x'));
    ASSERT_TRUE(test::WriteFileBytes(launcherFolder_ / "news.htm", "<p>old</p>"));
    EXPECT_EQ(Address(), FileAddress(launcherFolder_ / "news.htm"));
}

}  // namespace
