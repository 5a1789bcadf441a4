// launchar.dat through the check boxes of a real window, in real folders.
#include <gtest/gtest.h>

#include <string>

#include "base/install_record.h"
#include "base/launcher_state_win32.h"
#include "fixed_text.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

class OptionBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        for (int id : {IDC_REFRESH_AT_START, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK}) {
            CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        }
        installRecord.install_path[0] = '\0';
    }
    void TearDown() override { DestroyWindow(window_); }

    std::string Boxes() const {
        std::string ticks;
        for (int id : {IDC_REFRESH_AT_START, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK})
            ticks += IsDlgButtonChecked(window_, id) ? '1' : '0';
        return ticks;
    }
    void Tick(const char* ticks) {
        int i = 0;
        for (int id : {IDC_REFRESH_AT_START, IDC_FULL_SCREEN, IDC_HARDWARE_CHECK}) {
            CheckDlgButton(window_, id, ticks[i++] == '1' ? BST_CHECKED : BST_UNCHECKED);
        }
    }

    HWND window_ = nullptr;
};

}  // namespace

TEST_F(OptionBoxes, SurviveARestartInTheInstallFolder) {
    test::ScratchFolder game("state-game");
    // No trailing backslash: the file still goes inside the folder.
    CopyText(installRecord.install_path, game.path().c_str());
    Tick("101");
    SaveLauncherState(window_);
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat"), std::string("\1\0\1", 3));
    Tick("000");
    LoadLauncherState(window_);
    EXPECT_EQ(Boxes(), "101");
}

TEST_F(OptionBoxes, WithoutAnInstallRecordTheTemporaryFolderIsUsed) {
    std::string path = test::TempFolder() + "\\launchar.dat";
    DeleteFileA(path.c_str());
    Tick("011");
    SaveLauncherState(window_);
    EXPECT_EQ(test::ReadFileBytes(path), std::string("\0\1\1", 3));
    DeleteFileA(path.c_str());
}

TEST_F(OptionBoxes, ShortAndLongFilesAreReadAndTrimmed) {
    test::ScratchFolder game("state-short");
    CopyText(installRecord.install_path, (game.path() + "\\").c_str());
    test::WriteFileBytes(game / "launchar.dat", "\2");
    LoadLauncherState(window_);
    EXPECT_EQ(Boxes(), "100");
    SaveLauncherState(window_);
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat"), std::string("\1\0\0", 3));

    test::WriteFileBytes(game / "launchar.dat", std::string("\0\1\0\1\1\1\1", 7));
    Tick("000");
    LoadLauncherState(window_);
    EXPECT_EQ(Boxes(), "010");
    SaveLauncherState(window_);
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat").size(), 3u);
}

TEST_F(OptionBoxes, CreatesTheInstallFolderOneLevelDeep) {
    test::ScratchFolder parent("state-parent");
    CopyText(installRecord.install_path, (parent / "NewGame").c_str());
    Tick("100");
    SaveLauncherState(window_);
    EXPECT_EQ(test::ReadFileBytes(parent / "NewGame\\launchar.dat"), std::string("\1\0\0", 3));

    CopyText(installRecord.install_path, (parent / "a\\b\\c").c_str());
    SaveLauncherState(window_);
    EXPECT_FALSE(test::FileExists(parent / "a"));
}

TEST_F(OptionBoxes, UnwritableFileSavesNothingSilently) {
    test::ScratchFolder game("state-unwritable");
    CopyText(installRecord.install_path, game.path().c_str());
    // A folder in the file's place cannot be opened for writing, even by root.
    std::string path = game / "launchar.dat";
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    Tick("111");
    SaveLauncherState(window_);
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    Tick("000");
    LoadLauncherState(window_);
    EXPECT_EQ(Boxes(), "000");
}

TEST_F(OptionBoxes, InstallPathTooLongForTheFileNameIsRefused) {
    std::string longPath = "C:\\" + std::string(1015, 'p');
    CopyText(installRecord.install_path, longPath.c_str());
    Tick("111");
    SaveLauncherState(window_);
    LoadLauncherState(window_);
    // Nothing was read: the boxes keep what they had.
    EXPECT_EQ(Boxes(), "111");
}
