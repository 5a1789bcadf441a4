// The real launcher.exe in a real window under Wine, driven as a player would
// drive it. Stand-in programs record how the shell started them; Wine's own
// dxdiag and msiexec are replaced by stand-ins in the system folder for the
// run, and the web address handler by a stand-in too.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "screen_capture.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "MainWindowTest";
const char kInstallId[] = "{D1A1-0G}";
const char kHttpKey[] = "http\\shell\\open\\command";
const char kOverridesKey[] = "Software\\Wine\\DllOverrides";
const char kAppDefaultsKey[] = "Software\\Wine\\AppDefaults\\";

struct Options {
    std::string exe = "game.exe";
    bool dxButton = false;
    bool updateButton = true;
    std::string publisher;
};

std::string IniText(const Options& o) {
    return std::string("[launcher]\r\nexe=") + o.exe + "\r\nappName=" + kAppName +
           "\r\nappTitle=テストゲーム\r\nnews=http://127.0.0.1:9/news/news.htm\r\ndxButton=" +
           (o.dxButton ? "true" : "false") +
           "\r\nupdateButton=" + (o.updateButton ? "true" : "false") +
           "\r\npublisher=" + o.publisher + "\r\n[info]\r\nversion=1.02\r\n";
}

bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// A registry string (default value when name is null) saved and put back.
class SavedValue {
  public:
    SavedValue(HKEY root, const char* key, const char* name)
        : root_(root), key_(key), name_(name ? name : "") {
        char buffer[1024];
        DWORD size = sizeof buffer;
        HKEY handle;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
            if (RegQueryValueExA(handle, name_.empty() ? nullptr : name_.c_str(), nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS) {
                existed_ = true;
                value_.assign(buffer, size ? size - 1 : 0);
            }
            RegCloseKey(handle);
        }
    }
    void Set(const std::string& value) const { Write(value); }
    void Restore() const {
        if (existed_) {
            Write(value_);
            return;
        }
        HKEY handle;
        if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
            RegDeleteValueA(handle, name_.empty() ? nullptr : name_.c_str());
            RegCloseKey(handle);
        }
    }

  private:
    void Write(const std::string& value) const {
        HKEY handle;
        if (RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(handle, name_.empty() ? nullptr : name_.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(handle);
    }
    HKEY root_;
    std::string key_;
    std::string name_;
    bool existed_ = false;
    std::string value_;
};

// Where the dialog's frame and client area stand on the screen.
struct Geometry {
    RECT frame;
    RECT client;
    POINT origin;  // the client area's top left corner
};

Geometry Measure(HWND window) {
    Geometry g{};
    GetWindowRect(window, &g.frame);
    GetClientRect(window, &g.client);
    ClientToScreen(window, &g.origin);
    return g;
}

class MainWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : {"dxdiag.exe", "msiexec.exe"}) {
            std::string path = test::SystemFolder() + "\\" + name;
            originals_.push_back(test::ReadFileBytes(path));
            ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\standin.exe", path));
        }
        browser_ = test::TempFolder() + "\\browser-standin.exe";
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\standin.exe", browser_));
        http_ = std::make_unique<SavedValue>(HKEY_CLASSES_ROOT, kHttpKey, nullptr);
        http_->Set("\"" + browser_ + "\" \"%1\"");
        // Wine runs its own dxdiag and msiexec unless told to load the files,
        // which are our stand-ins during these tests.
        for (const char* name : {"dxdiag.exe", "msiexec.exe"}) {
            overrides_.push_back(
                std::make_unique<SavedValue>(HKEY_CURRENT_USER, kOverridesKey, name));
            overrides_.back()->Set("native");
        }
    }
    static void TearDownTestSuite() {
        const char* names[] = {"dxdiag.exe", "msiexec.exe"};
        for (std::size_t i = 0; i < originals_.size(); ++i) {
            std::string path = test::SystemFolder() + "\\" + names[i];
            test::WriteFileBytes(path, originals_[i]);
            DeleteFileA((path + ".record").c_str());
        }
        originals_.clear();
        http_->Restore();
        for (const auto& value : overrides_) value->Restore();
        overrides_.clear();
        for (const char* program : {"launcher.exe", "launcher_without_dialog.exe"}) {
            std::string key = std::string(kAppDefaultsKey) + program;
            RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
            RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        }
        DeleteFileA(browser_.c_str());
        DeleteFileA((browser_ + ".record").c_str());
    }

    void SetUp() override {
        folder_ = std::make_unique<test::ScratchFolder>("main-window");
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", Here("launcher.exe")));
        test::DeleteInstallKey(kAppName);
        for (const std::string& standIn :
             {SystemStandIn("dxdiag.exe"), SystemStandIn("msiexec.exe"), browser_})
            DeleteFileA((standIn + ".record").c_str());
    }
    void TearDown() override {
        launcher_.reset();
        test::DeleteInstallKey(kAppName);
        folder_.reset();
    }

    std::string Here(const std::string& name) const { return *folder_ / name; }
    static std::string SystemStandIn(const char* name) {
        return test::SystemFolder() + "\\" + name;
    }

    void WriteIni(const Options& options = Options()) {
        ASSERT_TRUE(test::WriteFileBytes(Here("launcher.ini"), IniText(options)));
    }
    // A stand-in that an earlier case started may still be ending, and a
    // running program cannot be replaced: wait until the copy takes.
    void PlaceStandIn(const std::string& path) {
        ASSERT_TRUE(test::WaitUntil(
            [&] { return test::CopyFileTo(test::BuildFolder() + "\\standin.exe", path); },
            kTimeout));
    }
    void Install(const std::string& installPath) {
        test::SetInstallKey(kAppName, installPath, kInstallId);
    }

    // Starts program from the launcher's folder with the given DLLs disabled
    // for it ("d3d9" hides Direct3D 9, "ieframe" the browser control).
    void Start(const std::vector<std::string>& disabled = {},
               const std::string& program = "launcher.exe") {
        std::string key = std::string(kAppDefaultsKey) + program;
        RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
        for (const std::string& dll : disabled) {
            SavedValue(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str(), dll.c_str()).Set("");
        }
        launcher_ = std::make_unique<test::Process>("\"" + Here(program) + "\"", folder_->path());
        ASSERT_TRUE(launcher_->started());
    }
    void StartAndWaitForWindow(const std::vector<std::string>& disabled = {}) {
        Start(disabled);
        window_ = ui::WaitForDialogWith(launcher_->id(), IDC_START_GAME, true, kTimeout);
        ASSERT_NE(window_, nullptr);
    }
    // With the news box ticked the start-up refreshes the news, and nothing
    // answers at the news address of these tests: the player is told so.
    void StartRefreshingTheNews() {
        Start();
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
        EXPECT_EQ(box.caption, "open error");
        ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
        window_ = ui::WaitForDialogWith(launcher_->id(), IDC_START_GAME, true, kTimeout);
        ASSERT_NE(window_, nullptr);
    }
    // Posts the click: the command may open a message box or end the dialog.
    void Press(int id) { ASSERT_TRUE(ui::Click(window_, id)); }
    // Sends the command and returns once the dialog has handled it.
    void Command(int id) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(GetDlgItem(window_, id)),
                                        SMTO_NORMAL, kTimeout, &result));
    }
    // The dialog ended and the process with it, exit code 0.
    void ExpectEnded() { EXPECT_EQ(launcher_->Wait(kTimeout), 0); }
    // The dialog handled what it was sent before and is still shown: a
    // command that ends it hides it at once (EndDialog).
    void ExpectStays() {
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &result));
        EXPECT_TRUE(IsWindowVisible(window_));
        EXPECT_TRUE(launcher_->Running());
    }
    // The message box was answered and is gone, so the command that showed it
    // has gone on.
    void ExpectClosed(const ui::MessageBoxInfo& box) {
        EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(box.window); }, kTimeout));
    }
    void Close() {
        Press(IDC_EXIT);
        ExpectEnded();
    }
    // The program path that a stand-in was started as, or "" when it was not.
    static std::string StartedAs(const std::string& standIn, DWORD timeoutMs = kTimeout) {
        return test::RecordField(test::WaitForStandInRecord(standIn, timeoutMs), "exe");
    }

    std::unique_ptr<test::ScratchFolder> folder_;
    std::unique_ptr<test::Process> launcher_;
    HWND window_ = nullptr;

    static std::vector<std::string> originals_;
    static std::string browser_;
    static std::unique_ptr<SavedValue> http_;
    static std::vector<std::unique_ptr<SavedValue>> overrides_;
};

std::vector<std::string> MainWindow::originals_;
std::string MainWindow::browser_;
std::unique_ptr<SavedValue> MainWindow::http_;
std::vector<std::unique_ptr<SavedValue>> MainWindow::overrides_;

struct ModeRow {
    const char* name;
    bool directxReady;
    bool installed;
    bool updateButton;
    const char* startLabel;
    bool update, uninstall, settings, gameBoxes;
};

TEST_F(MainWindow, InstallModeTable) {
    const ModeRow rows[] = {
        {"ready, installed", true, true, true, "ｹﾞｰﾑ開始", true, true, true, true},
        {"ready, installed, no update button", true, true, false, "ｹﾞｰﾑ開始", false, true, true,
         true},
        {"ready, not installed", true, false, true, "ｹﾞｰﾑのｲﾝｽﾄｰﾙ", false, false, false, false},
        {"missing, installed", false, true, true, "ｹﾞｰﾑのｲﾝｽﾄｰﾙ", false, true, false, false},
        {"missing, not installed", false, false, true, "ｹﾞｰﾑのｲﾝｽﾄｰﾙ", false, false, false, false},
    };
    for (const ModeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Options options;
        options.updateButton = row.updateButton;
        WriteIni(options);
        if (row.installed) {
            Install(folder_->path());
        } else {
            test::DeleteInstallKey(kAppName);
        }
        StartAndWaitForWindow(row.directxReady ? std::vector<std::string>{}
                                               : std::vector<std::string>{"d3d9"});
        EXPECT_EQ(ui::ControlText(window_, IDC_START_GAME), row.startLabel);
        EXPECT_EQ(ui::GetControlState(window_, IDC_ONLINE_UPDATE).enabled, row.update);
        EXPECT_EQ(ui::GetControlState(window_, IDC_UNINSTALL).enabled, row.uninstall);
        EXPECT_EQ(ui::GetControlState(window_, IDC_SETTINGS).enabled, row.settings);
        EXPECT_EQ(ui::GetControlState(window_, IDC_FULL_SCREEN).enabled, row.gameBoxes);
        EXPECT_EQ(ui::GetControlState(window_, IDC_HARDWARE_CHECK).enabled, row.gameBoxes);
        for (int always : {IDC_START_GAME, IDC_DIRECTX_DIAGNOSTIC, IDC_EXIT, IDC_REFRESH,
                           IDC_REFRESH_AT_START, IDC_HOME_PAGE, IDC_NEWS_PANE}) {
            ui::ControlState state = ui::GetControlState(window_, always);
            EXPECT_TRUE(state.exists && state.enabled && state.visible) << always;
        }
        EXPECT_EQ(ui::WindowText(window_), "テストゲーム    ver. 1.02");
        Close();
    }
}

TEST_F(MainWindow, StartButtonStartsTheGameFromTheInstallFolder) {
    struct Case {
        const char* name;
        std::string folder;       // where the game lies
        std::string installPath;  // as the registry gives it
    };
    std::string plain = Here("Game Folder");
    // 表 is 0x95 0x5C: its trail byte is no separator, so one is inserted after it.
    std::string dbcs = Here("ゲーム表");
    const Case cases[] = {
        {"no trailing separator", plain, plain},
        {"trailing separator", plain, plain + "\\"},
        {"double-byte trail byte 0x5C", dbcs, dbcs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryA(c.folder.c_str(), nullptr);
        std::string game = c.folder + "\\game.exe";
        PlaceStandIn(game);
        DeleteFileA((game + ".record").c_str());
        DeleteFileA((c.folder + "\\launchar.dat").c_str());
        WriteIni();
        Install(c.installPath);
        StartAndWaitForWindow();
        Press(IDC_FULL_SCREEN);  // ticked before the start: saved into the install folder
        Press(IDC_START_GAME);
        ExpectEnded();
        EXPECT_TRUE(SamePath(StartedAs(game), game)) << StartedAs(game);
        EXPECT_TRUE(SamePath(test::RecordField(test::StandInRecord(game), "cwd"), folder_->path()));
        EXPECT_EQ(test::ReadFileBytes(c.folder + "\\launchar.dat"), std::string("\0\1\0", 3));
    }
}

TEST_F(MainWindow, EmptyExeHandsTheShellTheInstallFolderWithASeparator) {
    // The shell opens a folder with the "Folder" class's open command: a stand-in here.
    std::string opener = Here("folder-opener.exe");
    PlaceStandIn(opener);
    struct FolderCommand : SavedValue {
        using SavedValue::SavedValue;
        ~FolderCommand() { Restore(); }
    } folderCommand(HKEY_CLASSES_ROOT, "Folder\\shell\\open\\command", nullptr);
    folderCommand.Set("\"" + opener + "\" \"%1\"");
    Options options;
    options.exe = "";
    WriteIni(options);
    std::string installed = Here("Installed");
    CreateDirectoryA(installed.c_str(), nullptr);
    Install(installed);
    StartAndWaitForWindow();
    Press(IDC_START_GAME);
    ExpectEnded();
    std::string record = test::WaitForStandInRecord(opener, kTimeout);
    EXPECT_NE(test::RecordField(record, "cmdline").find(installed + "\\"), std::string::npos)
        << record;
}

TEST_F(MainWindow, StartButtonBeforeInstallRunsSetupFromTheLaunchersFolder) {
    WriteIni();
    PlaceStandIn(Here("setup.exe"));
    StartAndWaitForWindow();
    Press(IDC_START_GAME);
    ExpectEnded();
    EXPECT_TRUE(SamePath(StartedAs(Here("setup.exe")), Here("setup.exe")));
}

TEST_F(MainWindow, SettingsButtonOnBothRoadsAndTheDialogStays) {
    WriteIni();
    PlaceStandIn(Here("setting.exe"));
    StartAndWaitForWindow();
    Press(IDC_SETTINGS);
    EXPECT_TRUE(SamePath(StartedAs(Here("setting.exe")), Here("setting.exe")));
    ExpectStays();
    Close();

    std::string installed = Here("Installed");
    CreateDirectoryA(installed.c_str(), nullptr);
    PlaceStandIn(installed + "\\setting.exe");
    Install(installed);
    StartAndWaitForWindow();
    Press(IDC_SETTINGS);
    EXPECT_TRUE(SamePath(StartedAs(installed + "\\setting.exe"), installed + "\\setting.exe"));
    ExpectStays();
    Close();
}

TEST_F(MainWindow, DiagnosticAndHomePageStartTheirProgramsAndTheDialogStays) {
    WriteIni();
    StartAndWaitForWindow();
    Press(IDC_DIRECTX_DIAGNOSTIC);
    EXPECT_TRUE(SamePath(StartedAs(SystemStandIn("dxdiag.exe")), SystemStandIn("dxdiag.exe")));
    Press(IDC_HOME_PAGE);
    std::string record = test::WaitForStandInRecord(browser_, kTimeout);
    EXPECT_NE(test::RecordField(record, "cmdline").find("http://www.velmora.example/"),
              std::string::npos)
        << record;
    // Every notification of the picture opens the address, a double-click's too.
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_HOME_PAGE, STN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(window_, IDC_HOME_PAGE)));
    EXPECT_TRUE(test::WaitUntil(
        [&] { return test::StandInRecord(browser_).find("\n\ncmdline=") != std::string::npos; },
        kTimeout));
    // The Enter and Escape keys' commands do nothing.
    Command(IDOK);
    Command(IDCANCEL);
    ExpectStays();
    Close();

    // The publisher key names the web server whose root page the picture opens.
    DeleteFileA((browser_ + ".record").c_str());
    Options options;
    options.publisher = "http://www.example.com";
    WriteIni(options);
    StartAndWaitForWindow();
    Press(IDC_HOME_PAGE);
    record = test::WaitForStandInRecord(browser_, kTimeout);
    EXPECT_NE(test::RecordField(record, "cmdline").find("http://www.example.com/"),
              std::string::npos)
        << record;
    Close();
}

TEST_F(MainWindow, UninstallButtonStartsMsiExecAndEnds) {
    WriteIni();
    Install(folder_->path());
    StartAndWaitForWindow();
    Press(IDC_UNINSTALL);
    ExpectEnded();
    std::string record = test::WaitForStandInRecord(SystemStandIn("msiexec.exe"), kTimeout);
    std::string line = test::RecordField(record, "cmdline");
    EXPECT_NE(line.find(std::string("/I") + kInstallId), std::string::npos) << line;
}

TEST_F(MainWindow, DirectXMissingOffersTheInstallerOkStartsItCancelDoesNothing) {
    Options options;
    options.dxButton = true;
    WriteIni(options);
    CreateDirectoryA(Here("directx").c_str(), nullptr);
    std::string dxsetup = Here("directx\\dxsetup.exe");
    PlaceStandIn(dxsetup);
    Install(folder_->path());
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        StartAndWaitForWindow({"d3d9"});
        Press(IDC_START_GAME);
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
        EXPECT_EQ(box.caption, "DirectXﾊﾞｰｼﾞｮﾝﾁｪｯｸ");
        EXPECT_EQ(box.text,
                  "本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
                  "本作のインストールの前に、DirectX9.0cをインストールします。\n"
                  "よろしければ「ＯＫ」ボタンをクリックしてください。");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
        ASSERT_TRUE(ui::AnswerMessageBox(box, answer));
        if (answer == IDCANCEL) {
            ExpectClosed(box);
            ExpectStays();
            EXPECT_EQ(StartedAs(dxsetup, 0), "");
            Close();
        } else {
            ExpectEnded();
            EXPECT_TRUE(SamePath(StartedAs(dxsetup), dxsetup));
        }
    }
}

TEST_F(MainWindow, DirectXMissingWithoutInstallerOnlyExplains) {
    WriteIni();
    PlaceStandIn(Here("setup.exe"));
    StartAndWaitForWindow({"d3d9"});
    Press(IDC_START_GAME);
    ui::MessageBoxInfo box;
    ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
    EXPECT_EQ(box.caption, "DirectXﾊﾞｰｼﾞｮﾝﾁｪｯｸ");
    EXPECT_EQ(box.text,
              "本作の動作にはDirectXのバージョン9.0c以上が必要となります。\n"
              "本作のインストールの前に、DirectX9.0cをインストールして下さい。");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
    ExpectClosed(box);
    ExpectStays();
    EXPECT_EQ(StartedAs(Here("setup.exe"), 0), "");
    Close();
}

TEST_F(MainWindow, CheckBoxesSurviveARestartThroughTheStateFile) {
    WriteIni();
    Install(folder_->path());
    std::string state = Here("launchar.dat");
    ASSERT_TRUE(test::WriteFileBytes(state, std::string("\1\0\1", 3)));
    StartRefreshingTheNews();
    EXPECT_TRUE(ui::GetControlState(window_, IDC_REFRESH_AT_START).checked);
    EXPECT_FALSE(ui::GetControlState(window_, IDC_FULL_SCREEN).checked);
    EXPECT_TRUE(ui::GetControlState(window_, IDC_HARDWARE_CHECK).checked);
    Press(IDC_REFRESH_AT_START);
    Press(IDC_FULL_SCREEN);
    Close();
    EXPECT_EQ(test::ReadFileBytes(state), std::string("\0\1\1", 3));

    StartAndWaitForWindow();
    EXPECT_FALSE(ui::GetControlState(window_, IDC_REFRESH_AT_START).checked);
    EXPECT_TRUE(ui::GetControlState(window_, IDC_FULL_SCREEN).checked);
    EXPECT_TRUE(ui::GetControlState(window_, IDC_HARDWARE_CHECK).checked);
    PostMessageA(window_, WM_CLOSE, 0, 0);  // the close box ends it the same way
    ExpectEnded();
    EXPECT_EQ(test::ReadFileBytes(state), std::string("\0\1\1", 3));

    // One byte of 2: the news box alone, written back as 1 0 0.
    ASSERT_TRUE(test::WriteFileBytes(state, std::string("\2", 1)));
    StartRefreshingTheNews();
    EXPECT_TRUE(ui::GetControlState(window_, IDC_REFRESH_AT_START).checked);
    EXPECT_FALSE(ui::GetControlState(window_, IDC_FULL_SCREEN).checked);
    Close();
    EXPECT_EQ(test::ReadFileBytes(state), std::string("\1\0\0", 3));
}

TEST_F(MainWindow, MissingIniShowsTheMessageAndEndsUnshownSavingClearOptions) {
    std::string tempState = test::TempFolder() + "\\launchar.dat";
    ASSERT_TRUE(test::WriteFileBytes(tempState, std::string("\1\1\1", 3)));
    Start();
    ui::MessageBoxInfo box;
    ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
    EXPECT_EQ(box.caption, "ini読み込みｴﾗｰ");
    EXPECT_EQ(box.text, "設定ﾌｧｲﾙが見つかりません");
    // The message is all there is: the main dialog was never shown.
    HWND owner = GetWindow(box.window, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
    ExpectEnded();
    EXPECT_EQ(test::ReadFileBytes(tempState), std::string("\0\0\0", 3));
    DeleteFileA(tempState.c_str());
}

TEST_F(MainWindow, NoDialogWithoutTemplateOrBrowser) {
    WriteIni();
    ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher_without_dialog.exe",
                                 Here("launcher_without_dialog.exe")));
    Start({}, "launcher_without_dialog.exe");
    EXPECT_EQ(launcher_->Wait(kTimeout), 0);
    // Wine's browser control lives in ieframe: without it the control cannot be
    // made, and the launcher ends without ever showing a window.
    Start({"ieframe"});
    bool shown = false;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            shown = shown || ui::WaitForWindow(launcher_->id(), nullptr, 0) != nullptr;
            return !launcher_->Running();
        },
        kTimeout));
    EXPECT_FALSE(shown);
    EXPECT_EQ(launcher_->Wait(0), 0);
}

// Counts pixels within 12 of colour on every channel.
int CountNear(const ScreenShot& shot, COLORREF colour) {
    int count = 0;
    for (COLORREF c : shot.pixels) {
        if (abs(GetRValue(c) - GetRValue(colour)) <= 12 &&
            abs(GetGValue(c) - GetGValue(colour)) <= 12 &&
            abs(GetBValue(c) - GetBValue(colour)) <= 12)
            ++count;
    }
    return count;
}

constexpr COLORREF kLauncherIconBlue = RGB(40, 96, 200);
constexpr COLORREF kGameIconGreen = RGB(40, 160, 72);

// Whether the caption bar has been painted into shot, active or not.
bool CaptionPainted(const ScreenShot& shot) {
    int bar = 0;
    for (int colour : {COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION,
                       COLOR_GRADIENTINACTIVECAPTION})
        bar += CountNear(shot, GetSysColor(colour));
    return bar > 20;
}

TEST_F(MainWindow, CaptionIconComesFromTheGameProgram) {
    struct Case {
        const char* name;
        const char* source;  // copied as game.exe; null: no game program
        bool green, blue;
    };
    const Case cases[] = {
        {"game with icon 101", "icon_game.exe", true, false},
        {"game without icon 101", "standin.exe", false, true},
        {"no game program", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(Here("game.exe").c_str());
        if (c.source != nullptr) {
            ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\" + c.source, Here("game.exe")));
        }
        WriteIni();
        StartAndWaitForWindow();
        Geometry g = Measure(window_);
        // The caption strip above the client area, its left part holding the icon.
        RECT caption = {g.frame.left, g.frame.top, g.frame.left + 40, g.origin.y};
        // The icon is drawn with the caption bar; an expected icon is waited for too.
        ScreenShot shot;
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                shot = CaptureScreen(caption);
                bool green = CountNear(shot, kGameIconGreen) > 20;
                bool blue = CountNear(shot, kLauncherIconBlue) > 20;
                return CaptionPainted(shot) && green == c.green && blue == c.blue;
            },
            kTimeout));
        EXPECT_EQ(CountNear(shot, kGameIconGreen) > 20, c.green);
        EXPECT_EQ(CountNear(shot, kLauncherIconBlue) > 20, c.blue);
        Close();
    }
}

TEST_F(MainWindow, BackgroundColourAndScreenshot) {
    WriteIni();
    Install(folder_->path());
    StartAndWaitForWindow();
    Geometry g = Measure(window_);
    int left = g.origin.x - g.frame.left;
    int top = g.origin.y - g.frame.top;
    RECT picture = ui::GetControlState(window_, IDC_HOME_PAGE).rect;
    POINT pictureMiddle = {(picture.left + picture.right) / 2 - g.frame.left,
                           (picture.top + picture.bottom) / 2 - g.frame.top};
    const COLORREF background = RGB(255, 249, 227);
    // Corners of the client area that no control covers; the screenshot is
    // kept once the home-page picture shows as well.
    ScreenShot shot;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            shot = CaptureScreen(g.frame);
            return shot.width > 0 && shot.At(left + 3, top + g.client.bottom - 3) == background &&
                   shot.At(left + g.client.right - 3, top + 3) == background &&
                   shot.At(pictureMiddle.x, pictureMiddle.y) != background;
        },
        kTimeout));
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(shot.At(left + 3, top + g.client.bottom - 3), background);
    EXPECT_EQ(shot.At(left + g.client.right - 3, top + 3), background);
    std::string png = test::BuildFolder() + "\\main_dialog.png";
    EXPECT_TRUE(SavePng(png, shot)) << png;
    Close();
}

TEST_F(MainWindow, BadInputNeitherCrashesNorStartsACutPath) {
    // install_path + separator + exe longer than 1023 bytes: nothing is started.
    std::string longFolder = "C:\\" + std::string(1000, 'a');
    Options options;
    options.exe = std::string(100, 'g') + ".exe";
    WriteIni(options);
    Install(longFolder);
    StartAndWaitForWindow();
    Command(IDC_START_GAME);
    ExpectStays();
    Close();

    // A game program that is no module, and news files that cannot be read.
    test::DeleteInstallKey(kAppName);
    WriteIni();
    ASSERT_TRUE(test::WriteFileBytes(Here("game.exe"), "MZ not really a program"));
    CreateDirectoryA(Here("news.htm").c_str(), nullptr);
    CreateDirectoryA((test::TempFolder() + "\\news.htm").c_str(), nullptr);
    StartAndWaitForWindow();
    ExpectStays();
    Close();
    RemoveDirectoryA((test::TempFolder() + "\\news.htm").c_str());
}

}  // namespace
