// The launcher on a system whose ANSI code page is 1252: this program runs
// with that code page (WINE_LOCALE=C.UTF-8), and the launcher it starts
// inherits it. é is 0xE9 there, a lead byte in code page 932, so a path split
// by the rules of 932 takes the backslash after "Café" for the second byte of
// a character.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "resources/resource_ids.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "CodePage1252Test";
const char kCafe[] = "Caf\xE9";

class CodePage1252 : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(1252u, GetACP()); }
    void TearDown() override {
        launcher_.reset();
        test::DeleteInstallKey(kAppName);
    }

    static void WriteIni(const std::string& folder, const std::string& title) {
        ASSERT_TRUE(
            test::WriteFileBytes(folder + "\\launcher.ini",
                                 "[launcher]\nexe=game.exe\nappName=" + std::string(kAppName) +
                                     "\nappTitle=" + title + "\n[info]\nversion=1.0\n"));
    }
    // launcher.exe in folder, started from workingFolder; its main window.
    HWND Start(const std::string& folder, const std::string& workingFolder) {
        std::string exe = folder + "\\launcher.exe";
        EXPECT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", exe));
        launcher_ = std::make_unique<test::Process>("\"" + exe + "\"", workingFolder);
        EXPECT_TRUE(launcher_->started());
        return ui::WaitForWindow(launcher_->id(), "#32770", kTimeout);
    }

    std::unique_ptr<test::Process> launcher_;
};

}  // namespace

TEST_F(CodePage1252, StartedFromElsewhereTheLauncherReadsTheIniBesideIt) {
    test::ScratchFolder parent("cp1252-parent");
    test::ScratchFolder elsewhere("cp1252-cwd");
    std::string cafe = parent / kCafe;
    ASSERT_TRUE(CreateDirectoryA(cafe.c_str(), nullptr));
    WriteIni(cafe, "Beside");
    // The launcher.ini that a split after "Caf" would find.
    WriteIni(parent.path(), "Above");
    HWND window = Start(cafe, elsewhere.path());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui::WindowText(window), "Beside    ver. 1.0");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher_->Wait(kTimeout), 0);
}

TEST_F(CodePage1252, InstallFolderEndingInASeparatorGetsNoSecondOne) {
    test::ScratchFolder parent("cp1252-install");
    std::string cafe = parent / kCafe;
    ASSERT_TRUE(CreateDirectoryA(cafe.c_str(), nullptr));
    std::string game = cafe + "\\game.exe";
    ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\standin.exe", game));
    WriteIni(parent.path(), "Installed");
    test::SetInstallKey(kAppName, cafe + "\\", "{CAFE-1252}");
    HWND window = Start(parent.path(), parent.path());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui::Click(window, IDC_START_GAME));
    EXPECT_EQ(launcher_->Wait(kTimeout), 0);
    std::string commandLine =
        test::RecordField(test::WaitForStandInRecord(game, kTimeout), "cmdline");
    EXPECT_NE(commandLine.find(cafe + "\\game.exe"), std::string::npos) << commandLine;
    EXPECT_EQ(test::ReadFileBytes(cafe + "\\launchar.dat").size(), 3u);
}
