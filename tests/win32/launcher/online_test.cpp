// The launcher's network half end to end: the real launcher.exe fetches its
// news page, banner picture, update description and update program from a
// scripted loopback server run by this test, and is driven as a player would
// drive it. The update program is the stand-in, which records its start.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "http_test_server.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "OnlineTest";
const char kUserAgent[] = "TevraLaunchar (OnlineTest/1.02)";
// Without a window manager Wine waits 2 s at each hidden dialog unless it
// manages the launcher's windows itself.
const char kWineSettings[] = "Software\\Wine\\AppDefaults\\launcher.exe\\X11 Driver";
const char kWineApp[] = "Software\\Wine\\AppDefaults\\launcher.exe";

// The top-level window of the process that holds control controlId, now.
HWND FindDialog(DWORD processId, int controlId, bool visibleOnly) {
    return ui::WaitForDialogWith(processId, controlId, visibleOnly, 0);
}

std::string BuiltFile(const char* name) {
    return test::ReadFileBytes(test::BuildFolder() + "\\" + name);
}

class Online : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kWineSettings, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        RegCloseKey(key);
    }
    static void TearDownTestSuite() {
        RegDeleteKeyA(HKEY_CURRENT_USER, kWineSettings);
        RegDeleteKeyA(HKEY_CURRENT_USER, kWineApp);
    }

    void SetUp() override {
        ASSERT_TRUE(server_.listening());
        folder_ = std::make_unique<test::ScratchFolder>("online");
        ASSERT_TRUE(test::CopyFileTo(test::BuildFolder() + "\\launcher.exe", Here("launcher.exe")));
        // Installed into the launcher's folder: news.htm, cm.gif and cm.htm lie there.
        test::SetInstallKey(kAppName, folder_->path(), "{0NL1-NE}");
    }
    void TearDown() override {
        launcher_.reset();
        test::DeleteInstallKey(kAppName);
        folder_.reset();
    }

    std::string Here(const std::string& name) const { return *folder_ / name; }

    void Configure(bool cm, bool refreshAtStart) {
        std::string ini = "[launcher]\r\nexe=game.exe\r\nappName=" + std::string(kAppName) +
                          "\r\nappTitle=Online\r\nnews=" + server_.Url("/news/news.htm") +
                          "\r\nupdate=" + server_.Url("/update.ini") +
                          "\r\nupdateButton=true\r\ncm=" + (cm ? "true" : "false") +
                          "\r\npublisher=" + server_.Url("") + "\r\n[info]\r\nversion=1.02\r\n";
        ASSERT_TRUE(test::WriteFileBytes(Here("launcher.ini"), ini));
        ASSERT_TRUE(test::WriteFileBytes(Here("launchar.dat"),
                                         std::string(refreshAtStart ? "\1" : "\0", 1) + "\0\0"));
    }

    void Start() {
        launcher_ =
            std::make_unique<test::Process>("\"" + Here("launcher.exe") + "\"", folder_->path());
        ASSERT_TRUE(launcher_->started());
    }
    void WaitForMainWindow() {
        ASSERT_TRUE(test::WaitUntil(
            [&] { return FindDialog(launcher_->id(), 1014, true) != nullptr; }, kTimeout));
        window_ = FindDialog(launcher_->id(), 1014, true);
    }
    void Close() {
        ASSERT_TRUE(ui::Click(window_, 1010));
        EXPECT_EQ(launcher_->Wait(kTimeout), 0);
    }
    // Waits for the message box, checks it and answers OK.
    void ExpectMessage(const char* caption, const char* text) {
        ui::MessageBoxInfo box;
        ASSERT_TRUE(ui::WaitForMessageBox(launcher_->id(), kTimeout, &box));
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
        ui::AnswerMessageBox(box, IDOK);
    }
    // Waits until the server has seen count requests in all, the last for path.
    void ExpectRequests(std::size_t count, const std::string& path) {
        ASSERT_TRUE(server_.WaitForRequests(count, kTimeout)) << path;
        std::vector<test::HttpRequest> requests = server_.Requests();
        ASSERT_EQ(requests.size(), count) << path;
        EXPECT_EQ(requests.back().path, path);
        EXPECT_EQ(requests.back().userAgent, kUserAgent);
    }
    // The download dialog of the last request has gone.
    void WaitForDownloadToEnd() {
        ASSERT_TRUE(test::WaitUntil(
            [&] { return FindDialog(launcher_->id(), 1027, false) == nullptr; }, kTimeout));
    }

    test::HttpServer server_;
    std::unique_ptr<test::ScratchFolder> folder_;
    std::unique_ptr<test::Process> launcher_;
    HWND window_ = nullptr;
};

const char kMark[] = "<!-- saved from url=(0014)about:internet -->\r\n";

TEST_F(Online, NewsIsFetchedBeforeTheWindowShowsRewrittenAndKeptOnFailure) {
    Configure(false, true);
    std::string base = server_.Url("/news/");
    server_.Serve("/news/news.htm",
                  test::Ok("<a href=\"../img/a.htm\" target=\"_top\">a</a>\n"
                           "<A HREF = ../b.htm TARGET=_Top >b</A>\n"
                           "<a href='../c.htm' target=_parent target=\"_self\">c</a>\n"
                           "<a href=\"./d.htm\">d</a> last line"));
    Start();
    // The download dialog comes first, while the main dialog is still hidden.
    ASSERT_TRUE(test::WaitUntil([&] { return FindDialog(launcher_->id(), 1027, true) != nullptr; },
                                kTimeout));
    HWND owner = GetWindow(FindDialog(launcher_->id(), 1027, true), GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(GetDlgItem(owner, 1014), nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    WaitForMainWindow();
    ExpectRequests(1, "/news/news.htm");
    std::string rewritten = std::string(kMark) + "<a href=\"" + base +
                            "../img/a.htm\" target=\"_brank\">a</a>\r\n"
                            "<A HREF = " +
                            base +
                            "../b.htm TARGET=_brank >b</A>\r\n"
                            "<a href='../c.htm' target=_brank target=\"_self\">c</a>\r\n"
                            "<a href=\"./d.htm\">d</a> last line";
    EXPECT_EQ(test::ReadFileBytes(Here("news.htm")), rewritten);
    // With cm off there is no banner, and no banner picture is fetched.
    EXPECT_EQ(FindDialog(launcher_->id(), 1030, false), nullptr);

    // A CR LF page keeps its line ends.
    server_.Serve("/news/news.htm", test::Ok("<p>line</p>\r\n<a href=\"../x\">x</a>\r\n"));
    ASSERT_TRUE(ui::Click(window_, 1008));
    ExpectRequests(2, "/news/news.htm");
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            return test::ReadFileBytes(Here("news.htm")) ==
                   std::string(kMark) + "<p>line</p>\r\n<a href=\"" + base + "../x\">x</a>\r\n";
        },
        kTimeout));

    // A failed refresh tells the player and keeps the page stored before.
    std::string kept = test::ReadFileBytes(Here("news.htm"));
    server_.Serve("/news/news.htm", test::Status("503 Service Unavailable"));
    ASSERT_TRUE(ui::Click(window_, 1008));
    ExpectMessage("file download error",
                  "ただいまサーバーが混み合っております。\n"
                  "時間をおいてもう一度アクセスして下さい。");
    WaitForDownloadToEnd();
    EXPECT_EQ(test::ReadFileBytes(Here("news.htm")), kept);
    EXPECT_EQ(server_.Requests().size(), 3u);
    Close();
}

std::string UpdateIni(const std::string& file, const std::string& version,
                      const std::string& sha256 = "") {
    std::string ini = "[update]\r\nfile=" + file + "\r\nversion=" + version + "\r\n";
    if (!sha256.empty()) ini += "sha256=" + sha256 + "\r\n";
    return ini;
}

class Update : public Online {
  protected:
    void SetUp() override {
        Online::SetUp();
        program_ = test::TempFolder() + "\\update.exe";
        DeleteFileA(program_.c_str());
        DeleteFileA((program_ + ".record").c_str());
        standIn_ = BuiltFile("standin.exe");
        signed_ = BuiltFile("signed_standin.exe");
        sha256_ = BuiltFile("standin.exe.sha256").substr(0, 64);
        ASSERT_EQ(sha256_.size(), 64u);
        Configure(false, false);
        Start();
        WaitForMainWindow();
    }
    void TearDown() override {
        Online::TearDown();
        DeleteFileA(program_.c_str());
        DeleteFileA((program_ + ".record").c_str());
    }

    std::string program_;  // where the launcher puts the update program
    std::string standIn_, signed_, sha256_;
};

TEST_F(Update, NothingToDoRefusedAndFailedChecksLeaveTheLauncherOpen) {
    std::string tampered = signed_;
    tampered[1024] ^= 0x01;  // a byte of the code: the signature no longer matches
    std::string wrongHash = sha256_;
    wrongHash[0] = wrongHash[0] == '0' ? '1' : '0';
    struct Row {
        const char* name;
        std::string ini;
        const std::string* program;      // served as /update.exe; null: 404
        std::vector<std::string> paths;  // the requests this check makes
        const char* message;             // in caption "version check"; null: none
    };
    const std::string exe = server_.Url("/update.exe");
    const Row rows[] = {
        {"equal versions",
         UpdateIni(exe, "1.02"),
         &standIn_,
         {"/update.ini"},
         "更新の必要はありません"},
        {"no file value", UpdateIni("", "2.00"), &standIn_, {"/update.ini"}, nullptr},
        {"hash differs",
         UpdateIni(exe, "1.03", wrongHash),
         &standIn_,
         {"/update.ini", "/update.exe"},
         "更新ﾌｧｲﾙを確認できません"},
        {"no hash, no signature",
         UpdateIni(exe, "1.03"),
         &standIn_,
         {"/update.ini", "/update.exe"},
         "更新ﾌｧｲﾙを確認できません"},
        {"no hash, signature broken",
         UpdateIni(exe, "1.03"),
         &tampered,
         {"/update.ini", "/update.exe"},
         "更新ﾌｧｲﾙを確認できません"},
        {"hash of 63 digits",
         UpdateIni(exe, "1.03", sha256_.substr(1)),
         &standIn_,
         {"/update.ini", "/update.exe"},
         "更新ﾌｧｲﾙを確認できません"},
        {"update program missing",
         UpdateIni(exe, "1.03", sha256_),
         nullptr,
         {"/update.ini", "/update.exe"},
         nullptr},
        // Ends the sequence with a message, so that a message of a silent row would show.
        {"equal versions again",
         UpdateIni(exe, "1.02"),
         &standIn_,
         {"/update.ini"},
         "更新の必要はありません"},
    };
    std::size_t requests = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.Serve("/update.ini", test::Ok(row.ini));
        server_.Serve("/update.exe",
                      row.program ? test::Ok(*row.program) : test::Status("404 Not Found"));
        ASSERT_TRUE(ui::Click(window_, 1013));
        for (const std::string& path : row.paths) ExpectRequests(++requests, path);
        if (row.message != nullptr) ExpectMessage("version check", row.message);
        WaitForDownloadToEnd();
        if (row.message != nullptr && row.paths.size() == 2) {
            EXPECT_FALSE(test::FileExists(program_));
        }
    }
    EXPECT_FALSE(test::FileExists(program_ + ".record"));
    Close();
}

TEST_F(Update, CheckedProgramRunsAndTheLauncherCloses) {
    struct Row {
        const char* name;
        std::string version, sha256;
        const std::string* program;
    } rows[] = {
        {"matching hash, upper case digits", "1.02a", "", &standIn_},
        {"valid signature, no hash", "1.01", "", &signed_},
    };
    for (char& c : sha256_) c = static_cast<char>(toupper(c));
    rows[0].sha256 = sha256_;
    std::size_t requests = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (launcher_ == nullptr) {
            Start();
            WaitForMainWindow();
        }
        server_.Serve("/update.ini",
                      test::Ok(UpdateIni(server_.Url("/update.exe"), row.version, row.sha256)));
        server_.Serve("/update.exe", test::Ok(*row.program));
        ASSERT_TRUE(ui::Click(window_, 1013));
        ExpectRequests(++requests, "/update.ini");
        ExpectRequests(++requests, "/update.exe");
        EXPECT_EQ(launcher_->Wait(kTimeout), 0);
        std::string record = test::WaitForStandInRecord(program_, kTimeout);
        EXPECT_NE(record.find("exe=" + program_), std::string::npos) << record;
        launcher_.reset();
        DeleteFileA((program_ + ".record").c_str());
    }
}

// A GIF header of the given logical screen size.
std::string Gif(int width, int height) {
    std::string gif = "GIF89a";
    for (int value : {width, height}) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    }
    return gif + std::string("\xF7\x00\x00", 3) + std::string(64, '\0');
}

// The banner stands 4 pixels above the main dialog, centred by the picture's width.
bool BannerPlacedFor(HWND banner, HWND main, int width, int height) {
    RECT b, m;
    if (!IsWindowVisible(banner) || !GetWindowRect(banner, &b) || !GetWindowRect(main, &m))
        return false;
    int x = m.left + (m.right - m.left - width + 2) / 2;
    return b.left == x && b.top == m.top - height - 6 && b.right - b.left == width + 2 &&
           b.bottom - b.top == height + 2;
}

TEST_F(Online, BannerPictureFetchedAtStartThenShownAboveTheDialogAndFollowsIt) {
    Configure(true, true);
    ASSERT_TRUE(test::WriteFileBytes(Here("cm.htm"), "<img src=\"cm.gif\">"));
    server_.Serve("/news/news.htm", test::Ok("<p>news</p>"));
    server_.Serve("/launcher/cm/cm.gif", test::Ok(Gif(468, 60)));
    Start();
    WaitForMainWindow();
    // Both downloads ran before the window was shown: the news, then the picture.
    std::vector<test::HttpRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/news/news.htm");
    EXPECT_EQ(requests[1].path, "/launcher/cm/cm.gif");
    EXPECT_EQ(test::ReadFileBytes(Here("cm.gif")), Gif(468, 60));
    HWND banner = FindDialog(launcher_->id(), 1030, false);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(GetWindow(banner, GW_OWNER), window_);
    EXPECT_TRUE(
        test::WaitUntil([&] { return BannerPlacedFor(banner, window_, 468, 60); }, kTimeout));

    ASSERT_TRUE(ui::MoveWindowTo(window_, 300, 400));
    EXPECT_TRUE(
        test::WaitUntil([&] { return BannerPlacedFor(banner, window_, 468, 60); }, kTimeout));

    // A size of 0 or less hides the banner, and so does one larger than the
    // work area of the screen; a valid one shows it again.
    struct Row {
        const char* name;
        int width, height;
        bool shown;
    } rows[] = {{"zero width", 0, 60, false},
                {"valid", 300, 50, true},
                {"larger than the work area", 32767, 32767, false},
                {"valid again", 468, 60, true},
                {"negative height", 468, -60, false}};
    std::size_t count = 2;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.Serve("/launcher/cm/cm.gif", test::Ok(Gif(row.width, row.height)));
        ASSERT_TRUE(ui::Click(window_, 1008));
        ExpectRequests(count += 2, "/launcher/cm/cm.gif");
        if (row.shown) {
            EXPECT_TRUE(test::WaitUntil(
                [&] { return BannerPlacedFor(banner, window_, row.width, row.height); }, kTimeout));
        } else {
            EXPECT_TRUE(test::WaitUntil([&] { return !IsWindowVisible(banner); }, kTimeout));
        }
    }
    Close();
}

TEST_F(Online, BannerStaysHiddenWhileTheStoredPictureIsNoGif) {
    Configure(true, false);
    ASSERT_TRUE(test::WriteFileBytes(Here("cm.gif"),
                                     std::string("\x89PNG\r\n\x1A\n", 8) + std::string(100, '\0')));
    ASSERT_TRUE(test::WriteFileBytes(Here("cm.htm"), "<img src=\"cm.gif\">"));
    Start();
    WaitForMainWindow();
    HWND banner = FindDialog(launcher_->id(), 1030, false);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(IsWindowVisible(banner));
    EXPECT_TRUE(server_.Requests().empty());
    Close();
}

}  // namespace
