// The real launcher.exe started as a player or a shortcut would start it, with
// a stand-in MsiExec.exe in the system folder that records how it was run.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "StartupTest";

class UninstallRoad : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The stand-in replaces msiexec.exe in the system folder; the test's
        // environment (WINE_EXTRA_OVERRIDES) makes Wine run that file instead
        // of its built-in program.
        msiexec_ = test::SystemFolder() + "\\msiexec.exe";
        original_ = test::ReadFileBytes(msiexec_);
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\standin.exe", msiexec_));
    }
    static void TearDownTestSuite() {
        test::WriteFileBytes(msiexec_, original_);
        DeleteFileA((msiexec_ + ".record").c_str());
    }
    void SetUp() override {
        DeleteFileA((msiexec_ + ".record").c_str());
        test::SetInstallKey(kAppName, "C:\\Games\\Startup", "{5A1E-77}");
    }
    void TearDown() override { test::DeleteInstallKey(kAppName); }

    // A folder with launcher.exe and, unless withoutIni, its launcher.ini.
    std::string PlaceLauncher(const test::ScratchFolder& folder, bool withIni = true) {
        std::string exe = folder / "launcher.exe";
        EXPECT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", exe));
        if (withIni) {
            test::WriteFileBytes(folder / "launcher.ini",
                                 std::string("[launcher]\nappName=") + kAppName + "\n");
        }
        return exe;
    }

    // The parameters MsiExec.exe was started with, or "(not started)".
    static std::string MsiExecArguments(DWORD timeoutMs) {
        std::string record = test::WaitForStandInRecord(msiexec_, timeoutMs);
        if (record.find("cmdline=") == std::string::npos) return "(not started)";
        return SkipProgramName(test::RecordField(record, "cmdline").c_str());
    }
    static std::string MsiExecFolder() {
        return test::RecordField(test::StandInRecord(msiexec_), "cwd");
    }

    static std::string msiexec_;
    static std::string original_;
};

std::string UninstallRoad::msiexec_;
std::string UninstallRoad::original_;

}  // namespace

TEST_F(UninstallRoad, StartsMsiExecWithTheInstallIdAndEnds) {
    test::ScratchFolder folder("startup-plain");
    std::string exe = PlaceLauncher(folder);
    test::Process launcher("\"" + exe + "\" uninstall", folder.path());
    ASSERT_TRUE(launcher.started());
    EXPECT_EQ(launcher.Wait(kTimeout), 0);
    EXPECT_EQ(MsiExecArguments(kTimeout), "/I{5A1E-77}");
}

TEST_F(UninstallRoad, RunsFromTheProgramsFolderWhereverItIsStarted) {
    test::ScratchFolder folder("startup-elsewhere");
    test::ScratchFolder elsewhere("startup-cwd");
    std::string exe = PlaceLauncher(folder);
    EXPECT_EQ(test::RunProcess("\"" + exe + "\" uninstall", elsewhere.path(), kTimeout), 0);
    EXPECT_EQ(MsiExecArguments(kTimeout), "/I{5A1E-77}");
    EXPECT_EQ(lstrcmpiA(MsiExecFolder().c_str(), folder.path().c_str()), 0) << MsiExecFolder();
}

// The ANSI name of a folder outside the code page holds "?" in place of those
// characters, and no folder of that name exists: the launcher enters its
// folder by the UTF-16 name.
TEST_F(UninstallRoad, RunsFromAFolderWhoseNameTheCodePageCannotHold) {
    test::ScratchFolder parent("startup-unicode");
    test::ScratchFolder elsewhere("startup-unicode-cwd");
    std::wstring folder = test::Wide(parent.path()) + L"\\한국어ü";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring exe = folder + L"\\launcher.exe";
    ASSERT_TRUE(
        CopyFileW(test::Wide(test::BuildFolder() + "\\launcher.exe").c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(test::WriteFileBytes(folder + L"\\launcher.ini",
                                     std::string("[launcher]\nappName=") + kAppName + "\n"));
    test::Process launcher(L"\"" + exe + L"\" uninstall", test::Wide(elsewhere.path()));
    ASSERT_TRUE(launcher.started());
    EXPECT_EQ(launcher.Wait(kTimeout), 0);
    EXPECT_EQ(MsiExecArguments(kTimeout), "/I{5A1E-77}");
}

TEST_F(UninstallRoad, ArgumentTextVariantsThatStillMeanUninstall) {
    test::ScratchFolder folder("startup-variants");
    // A folder whose name has blanks, so the program name must be quoted.
    std::string spaced = folder / "My Game";
    CreateDirectoryA(spaced.c_str(), nullptr);
    std::string exe = spaced + "\\launcher.exe";
    ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", exe));
    test::WriteFileBytes(spaced + "\\launcher.ini", "[launcher]\nappName=StartupTest\n");
    for (const std::string& tail :
         {std::string(" uninstall"), std::string("    uninstall"), std::string("\t uninstall")}) {
        DeleteFileA((msiexec_ + ".record").c_str());
        EXPECT_EQ(test::RunProcess("\"" + exe + "\"" + tail, "", kTimeout), 0) << tail;
        EXPECT_EQ(MsiExecArguments(kTimeout), "/I{5A1E-77}") << tail;
    }
}

TEST_F(UninstallRoad, OtherArgumentTextsDoNotUninstall) {
    test::ScratchFolder folder("startup-other");
    std::string exe = PlaceLauncher(folder);
    for (const char* arguments : {"UNINSTALL", "uninstall now", "uninstall ", "Uninstall"}) {
        DeleteFileA((msiexec_ + ".record").c_str());
        test::Process launcher("\"" + exe + "\" " + arguments, folder.path());
        ASSERT_TRUE(launcher.started());
        // The main dialog shows: the uninstall road shows no window, and the
        // dialog road starts MsiExec.exe only from its uninstall button.
        HWND window = ui::WaitForWindow(launcher.id(), "#32770", kTimeout);
        ASSERT_NE(window, nullptr) << arguments;
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(launcher.Wait(kTimeout), 0) << arguments;
        EXPECT_EQ(MsiExecArguments(0), "(not started)") << arguments;
    }
}

TEST_F(UninstallRoad, WithoutLauncherIniTheMessageShowsAndMsiExecStillRuns) {
    // A file larger than a profile file may be counts as none.
    const std::string ini = "[launcher]\r\nappName=" + std::string(kAppName) + "\r\n";
    struct Row {
        const char* name;
        long long size;  // of launcher.ini; -1: none
    } rows[] = {{"missing", -1}, {"700 MB", 700LL * 1024 * 1024}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeleteFileA((msiexec_ + ".record").c_str());
        test::ScratchFolder folder("startup-noini");
        std::string exe = PlaceLauncher(folder, false);
        if (row.size >= 0) {
            ASSERT_TRUE(test::WriteFileOfSize(folder / "launcher.ini", ini, row.size));
        }
        test::Process launcher("\"" + exe + "\" uninstall", folder.path());
        ASSERT_TRUE(launcher.started());
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher.id(), kTimeout, &box));
        EXPECT_EQ(box.caption, "ini読み込みｴﾗｰ");
        EXPECT_EQ(box.text, "設定ﾌｧｲﾙが見つかりません");
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
        EXPECT_EQ(launcher.Wait(kTimeout), 0);
        // Without the configuration there is no install key name, so no install id.
        EXPECT_EQ(MsiExecArguments(kTimeout), "/I");
    }
}

// launcher.ini as Notepad saves it in "UTF-8 with BOM" and "Unicode" (made
// with printf and iconv, make_profile_forms.sh): its install key name is read.
TEST_F(UninstallRoad, ReadsLauncherIniAsEditorsSaveIt) {
    test::SetInstallKey("ProfileForms", "C:\\Games\\Forms", "{F0-RM5}");
    for (const char* form : {"utf8-bom.ini", "utf16le-bom.ini"}) {
        SCOPED_TRACE(form);
        DeleteFileA((msiexec_ + ".record").c_str());
        test::ScratchFolder folder("startup-forms");
        std::string exe = PlaceLauncher(folder, false);
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\profile_forms\\" + form,
                                     folder / "launcher.ini"));
        EXPECT_EQ(test::RunProcess("\"" + exe + "\" uninstall", folder.path(), kTimeout), 0);
        EXPECT_EQ(MsiExecArguments(kTimeout), "/I{F0-RM5}");
    }
    test::DeleteInstallKey("ProfileForms");
}
