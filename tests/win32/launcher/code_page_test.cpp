// The launcher on systems of every ANSI code page. ctest runs this program
// once for each row of its table (tests/CMakeLists.txt): code pages 932,
// 1252, 936 and 65001, each given to Wine by a locale, and named in
// EXPECTED_CODE_PAGE. A missing locale silently gives another code page, so
// every test first checks that the run has the one it is for. The launcher
// that a test starts inherits that code page, and the stand-ins that the
// launcher starts record theirs.
//
// Whatever the code page, every text reads as on a Japanese system (the UI
// driver reads them in UTF-16 and hands them back as 932 bytes), and a game
// installed in a folder that no single code page can spell starts, with its
// files found there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "http_test_server.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "CodePageTest";
const char kCaption[] = "デモゲーム    ver. 1.02";

// Every control of the main dialog with a text, as the template gives it;
// the news pane's host holds the class id of the control it hosts.
const struct {
    int id;
    const char* text;
} kMainDialogTexts[] = {
    {IDC_START_GAME, "ｹﾞｰﾑ開始"},
    {IDC_FULL_SCREEN, "ﾌﾙｽｸﾘｰﾝ"},
    {IDC_HARDWARE_CHECK, "HWﾁｪｯｸ"},
    {IDC_ONLINE_UPDATE, "ｵﾝﾗｲﾝｱｯﾌﾟﾃﾞｰﾄ"},
    {IDC_UNINSTALL, "ｹﾞｰﾑのｱﾝｲﾝｽﾄｰﾙ"},
    {IDC_DIRECTX_DIAGNOSTIC, "DirectX診断"},
    {IDC_EXIT, "終了"},
    {IDC_REFRESH, "更新"},
    {IDC_REFRESH_AT_START, "起動時ﾆｭｰｽ更新"},
    {IDC_NEWS_PANE, "{8856F961-340A-11D0-A96B-00C04FD705A2}"},
    {IDC_SETTINGS, "詳細設定"},
};

class CodePage : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* expected = std::getenv("EXPECTED_CODE_PAGE");
        ASSERT_NE(expected, nullptr) << "run through ctest, which names the code page";
        codePage_ = static_cast<UINT>(std::atoi(expected));
        ASSERT_EQ(GetACP(), codePage_);
        ASSERT_TRUE(server_.listening());
    }
    void TearDown() override {
        launcher_.reset();
        test::DeleteInstallKey(kAppName);
    }

    // launcher.exe in folder, started from workingFolder.
    void Start(const std::wstring& folder, const std::wstring& workingFolder) {
        std::wstring exe = folder + L"\\launcher.exe";
        ASSERT_TRUE(CopyFileW(test::Wide(test::BuildFolder() + "\\launcher.exe").c_str(),
                              exe.c_str(), FALSE));
        launcher_ = std::make_unique<test::Process>(L"\"" + exe + L"\"", workingFolder);
        ASSERT_TRUE(launcher_->started());
    }
    // Waits for the message box, checks it and answers OK.
    void ExpectMessage(const char* caption, const char* text) {
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
        ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
        EXPECT_TRUE(test::WaitUntil([&] { return !IsWindow(box.window); }, kTimeout));
    }
    // The stand-in at path was started as itself, with this run's code page.
    void ExpectStarted(const std::wstring& path) {
        std::string record = test::WaitForStandInRecord(path, kTimeout);
        EXPECT_EQ(test::RecordField(record, "exe"), test::Utf8(path)) << record;
        EXPECT_NE(test::RecordField(record, "cmdline").find(test::Utf8(path)), std::string::npos)
            << record;
        EXPECT_EQ(test::RecordField(record, "acp"), std::to_string(codePage_)) << record;
    }

    UINT codePage_ = 0;
    test::HttpServer server_;
    std::unique_ptr<test::Process> launcher_;
};

}  // namespace

TEST_F(CodePage, MissingIniBox) {
    test::ScratchFolder folder("cp-noini");
    Start(test::Wide(folder.path()), test::Wide(folder.path()));
    ExpectMessage("ini読み込みｴﾗｰ", "設定ﾌｧｲﾙが見つかりません");
    EXPECT_EQ(launcher_->Wait(kTimeout), 0);
}

// launcher.exe, launcher.ini and the game lie in a folder named in two
// scripts; the launcher is started from elsewhere. A launcher.ini above that
// folder has another title, so a folder cut at a wrong separator would show.
TEST_F(CodePage, GameInAFolderNamedInAnyScriptReadsAndStartsAsWritten) {
    struct Row {
        const wchar_t* name;
        const wchar_t* separator;  // after the install path in the registry
    } rows[] = {{L"\uD55C\uAD6D\uC5B4\u00FC", L""}, {L"Caf\u00E9 \u65E5\u672C", L"\\"}};
    test::ScratchFolder parent("cp-games");
    const std::wstring elsewhere = test::Wide(test::TempFolder());
    const std::string gif = test::GifHeader(468, 60);
    std::size_t requests = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(test::Utf8(row.name));
        std::wstring folder = test::Wide(parent.path()) + L"\\" + row.name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        for (const wchar_t* program : {L"game.exe", L"setting.exe"}) {
            ASSERT_TRUE(CopyFileW(test::Wide(test::BuildFolder() + "\\standin.exe").c_str(),
                                  (folder + L"\\" + program).c_str(), FALSE));
        }
        std::string ini = "[launcher]\r\nexe=game.exe\r\nappName=" + std::string(kAppName) +
                          "\r\nappTitle=デモゲーム\r\nnews=" + server_.Url("/news.htm") +
                          "\r\nupdate=" + server_.Url("/update.ini") +
                          "\r\npublisher=" + server_.Url("") +
                          "\r\nupdateButton=true\r\ncm=true\r\n[info]\r\nversion=1.02\r\n";
        ASSERT_TRUE(test::WriteFileBytes(folder + L"\\launcher.ini", ini));
        ASSERT_TRUE(test::WriteFileBytes(
            parent / "launcher.ini", "[launcher]\r\nappTitle=Above\r\n[info]\r\nversion=0\r\n"));
        // The news box and the hardware box ticked; the news is fetched at start.
        ASSERT_TRUE(test::WriteFileBytes(folder + L"\\launchar.dat", std::string("\1\0\1", 3)));
        ASSERT_TRUE(test::WriteFileBytes(folder + L"\\cm.htm", "<img src=\"cm.gif\">"));
        test::SetInstallKey(kAppName, folder + row.separator, "{C0DE-PA6E}");
        server_.Serve("/news.htm", test::Ok("<p>news</p>"));
        server_.Serve("/launcher/cm/cm.gif", test::Ok(gif));
        server_.Serve("/update.ini", test::Ok("[update]\r\nfile=" + server_.Url("/update.exe") +
                                              "\r\nversion=1.02\r\n"));

        Start(folder, elsewhere);
        HWND window = ui::WaitForDialogWith(launcher_->id(), IDC_START_GAME, true, kTimeout);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ui::WindowText(window), kCaption);
        for (const auto& control : kMainDialogTexts)
            EXPECT_EQ(ui::ControlText(window, control.id), control.text) << control.id;
        // launchar.dat, news.htm and cm.gif were read and written in the folder.
        EXPECT_TRUE(ui::GetControlState(window, IDC_REFRESH_AT_START).checked);
        EXPECT_TRUE(ui::GetControlState(window, IDC_HARDWARE_CHECK).checked);
        EXPECT_EQ(test::ReadFileBytes(folder + L"\\news.htm"),
                  "<!-- saved from url=(0014)about:internet -->\r\n<p>news</p>");
        EXPECT_EQ(test::ReadFileBytes(folder + L"\\cm.gif"), gif);
        HWND banner = ui::WaitForDialogWith(launcher_->id(), IDC_BANNER_PANE, false, kTimeout);
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                RECT r;
                return IsWindowVisible(banner) && GetWindowRect(banner, &r) &&
                       r.right - r.left == 470 && r.bottom - r.top == 62;
            },
            kTimeout));

        // The version-check box, then a download failure and its dialog.
        ASSERT_TRUE(ui::Click(window, IDC_ONLINE_UPDATE));
        ExpectMessage("version check", "更新の必要はありません");
        server_.Serve("/news.htm", test::Status("503 Service Unavailable"));
        ASSERT_TRUE(ui::Click(window, IDC_REFRESH));
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
        HWND download = GetWindow(box.window, GW_OWNER);
        EXPECT_EQ(ui::ControlText(download, IDC_DOWNLOAD_TEXT),
                  "ｲﾝﾀｰﾈｯﾄからﾌｧｲﾙをﾀﾞｳﾝﾛｰﾄﾞしています");
        EXPECT_EQ(box.caption, "file download error");
        EXPECT_EQ(box.text,
                  "ただいまサーバーが混み合っております。\n"
                  "時間をおいてもう一度アクセスして下さい。");
        ASSERT_TRUE(ui::AnswerMessageBox(box, IDOK));
        // The news and the picture at start, update.ini, the news and the picture again.
        requests += 5;
        ASSERT_TRUE(server_.WaitForRequests(requests, kTimeout));
        for (const test::HttpRequest& request : server_.Requests())
            EXPECT_EQ(request.userAgent, "TevraLaunchar (CodePageTest/1.02)");

        // The settings program and the game, from the install folder.
        ASSERT_TRUE(ui::Click(window, IDC_SETTINGS));
        ExpectStarted(folder + L"\\setting.exe");
        ASSERT_TRUE(ui::Click(window, IDC_START_GAME));
        EXPECT_EQ(launcher_->Wait(kTimeout), 0);
        ExpectStarted(folder + L"\\game.exe");
        EXPECT_EQ(test::ReadFileBytes(folder + L"\\launchar.dat"), std::string("\1\0\1", 3));
        launcher_.reset();
    }
}
