// Which page the news pane shows: the stored news file in the data directory,
// else the one in the launcher's folder, else the no-news text.
#include "online/news_pane_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "fixed_text.h"
#include "test_support.h"

namespace {

class NewsAddress : public ::testing::Test {
  protected:
    void SetUp() override {
        GetCurrentDirectoryA(sizeof previous_, previous_);
        SetCurrentDirectoryA(launcherFolder_.path().c_str());
        CopyText(record_.install_path, dataFolder_.path().c_str());
    }
    void TearDown() override { SetCurrentDirectoryA(previous_); }
    std::string Address() {
        char url[1024];
        ChooseNewsAddress(record_, url, sizeof url);
        return url;
    }
    InstallRecord record_{};
    test::ScratchFolder dataFolder_{"news-data"};
    test::ScratchFolder launcherFolder_{"news-launcher"};
    char previous_[MAX_PATH] = "";
};

TEST_F(NewsAddress, StoredPageThenLauncherFolderThenNoNews) {
    EXPECT_EQ(Address(), "about:ニュースはありません");
    ASSERT_TRUE(test::WriteFileBytes(launcherFolder_ / "news.htm", "<p>old</p>"));
    EXPECT_EQ(Address(), "file://" + (launcherFolder_ / "news.htm"));
    ASSERT_TRUE(test::WriteFileBytes(dataFolder_ / "news.htm", "<p>new</p>"));
    EXPECT_EQ(Address(), "file://" + (dataFolder_ / "news.htm"));
}

TEST_F(NewsAddress, InstallPathWithTrailingSeparatorGetsNoSecondOne) {
    ASSERT_TRUE(test::WriteFileBytes(dataFolder_ / "news.htm", "<p>new</p>"));
    AppendText(record_.install_path, "\\");
    EXPECT_EQ(Address(), "file://" + (dataFolder_ / "news.htm"));
}

TEST_F(NewsAddress, UnreadableOrUnfittingPagesAreSkipped) {
    // A folder of that name cannot be read as a page.
    CreateDirectoryA((dataFolder_ / "news.htm").c_str(), nullptr);
    EXPECT_EQ(Address(), "about:ニュースはありません");
    RemoveDirectoryA((dataFolder_ / "news.htm").c_str());
    // A data directory too long for the path buffer is not used cut short.
    std::string tooLong = dataFolder_.path() + "\\" + std::string(1000, 'x');
    CopyText(record_.install_path, tooLong.c_str());
    ASSERT_TRUE(test::WriteFileBytes(launcherFolder_ / "news.htm", "<p>old</p>"));
    EXPECT_EQ(Address(), "file://" + (launcherFolder_ / "news.htm"));
}

}  // namespace
