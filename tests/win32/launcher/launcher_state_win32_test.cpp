// launchar.dat in real folders: the install folder, the temporary folder.
#include "base/launcher_state_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "fixed_text.h"
#include "test_support.h"

namespace {

class SavedOptions : public ::testing::Test {
  protected:
    // An empty install_path stands for no install record; the other fields are zero from the
    // member's {} initialiser.
    void SetUp() override { record_.install_path[0] = '\0'; }

    // The options as three digits in the file's order, "101" and back.
    void Save(const char* options) {
        // Each digit counts as set only when it is '1', so "1x0" saves as 1 0 0.
        SaveLauncherState(record_, LauncherState{static_cast<unsigned char>(options[0] == '1'),
                                                 static_cast<unsigned char>(options[1] == '1'),
                                                 static_cast<unsigned char>(options[2] == '1')});
    }
    std::string Load() {
        LauncherState state = LoadLauncherState(record_);
        std::string options;
        // Same order as Save, so a string saved is loaded back unchanged.
        for (unsigned char option :
             {state.refreshNewsAtStart, state.fullScreen, state.hardwareCheck})
            options += option != 0 ? '1' : '0';
        return options;
    }

    InstallRecord record_{};
};

}  // namespace

TEST_F(SavedOptions, SurviveARestartInTheInstallFolder) {
    test::ScratchFolder game("state-game");
    // No trailing backslash: the file still goes inside the folder.
    CopyText(record_.install_path, game.path().c_str());
    Save("101");
    // One byte per option, written as 1 or 0.
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat"), std::string("\1\0\1", 3));
    EXPECT_EQ(Load(), "101");
}

TEST_F(SavedOptions, WithoutAnInstallRecordTheTemporaryFolderIsUsed) {
    std::string path = test::TempFolder() + "\\launchar.dat";
    // Deleted before and after, so a file left by another run cannot decide the result.
    DeleteFileA(path.c_str());
    Save("011");
    EXPECT_EQ(test::ReadFileBytes(path), std::string("\0\1\1", 3));
    DeleteFileA(path.c_str());
}

TEST_F(SavedOptions, ShortAndLongFilesAreReadAndTrimmed) {
    test::ScratchFolder game("state-short");
    CopyText(record_.install_path, (game.path() + "\\").c_str());
    // The single byte 2 counts as set and the two missing bytes as clear, giving "100"; saving
    // that rewrites all three bytes as 1 0 0.
    test::WriteFileBytes(game / "launchar.dat", "\2");
    EXPECT_EQ(Load(), "100");
    Save(Load().c_str());
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat"), std::string("\1\0\0", 3));

    // Only the first three of the seven bytes are read, and the save cuts the file back to 3
    // bytes.
    test::WriteFileBytes(game / "launchar.dat", std::string("\0\1\0\1\1\1\1", 7));
    EXPECT_EQ(Load(), "010");
    Save(Load().c_str());
    EXPECT_EQ(test::ReadFileBytes(game / "launchar.dat").size(), 3u);
}

TEST_F(SavedOptions, CreatesTheInstallFolderOneLevelDeep) {
    test::ScratchFolder parent("state-parent");
    CopyText(record_.install_path, (parent / "NewGame").c_str());
    Save("100");
    EXPECT_EQ(test::ReadFileBytes(parent / "NewGame\\launchar.dat"), std::string("\1\0\0", 3));

    CopyText(record_.install_path, (parent / "a\\b\\c").c_str());
    // Three missing levels: no folder is created and nothing is written.
    Save("100");
    EXPECT_FALSE(test::FileExists(parent / "a"));
}

TEST_F(SavedOptions, UnwritableFileSavesNothingSilently) {
    test::ScratchFolder game("state-unwritable");
    CopyText(record_.install_path, game.path().c_str());
    // A folder in the file's place cannot be opened for writing, even by root.
    std::string path = game / "launchar.dat";
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    Save("111");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // The directory is still in place, so the load cannot read the file and every option comes
    // back clear.
    EXPECT_EQ(Load(), "000");
}

TEST_F(SavedOptions, InstallPathTooLongForTheFileNameIsRefused) {
    // 1018 characters before the separator and the file name are added.
    std::string longPath = "C:\\" + std::string(1015, 'p');
    CopyText(record_.install_path, longPath.c_str());
    Save("111");
    // Nothing was read.
    EXPECT_EQ(Load(), "000");
}
