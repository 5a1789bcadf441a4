// The launcher's network half end to end: the real launcher.exe fetches its
// news page, banner picture, update description and update program from a
// scripted loopback server run by this test, and is driven as a player would
// drive it. The update program is the stand-in, which records its start.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debug_output_capture.h"
#include "http_test_server.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr DWORD kTimeout = 30000;
const char kAppName[] = "OnlineTest";
const char kUserAgent[] = "TevraLaunchar (OnlineTest/1.02)";

// The top-level window of the process that holds control controlId, now.
HWND FindDialog(DWORD processId, int controlId, bool visibleOnly) {
    return ui::WaitForDialogWith(processId, controlId, visibleOnly, 0);
}

std::string BuiltFile(const char* name) {
    return test::ReadFileBytes(test::BuildFolder() + "\\" + name);
}

class Online : public ::testing::Test {
  protected:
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

    // update: the address of update.ini (empty: this server's); trust: lines
    // of launcher.ini that vouch for update programs.
    void Configure(bool cm, bool refreshAtStart, const std::string& update = "",
                   const std::string& trust = "") {
        std::string ini = "[launcher]\r\nexe=game.exe\r\nappName=" + std::string(kAppName) +
                          "\r\nappTitle=Online\r\nnews=" + server_.Url("/news/news.htm") +
                          "\r\nupdate=" + (update.empty() ? server_.Url("/update.ini") : update) +
                          "\r\nupdateButton=true\r\ncm=" + (cm ? "true" : "false") +
                          "\r\npublisher=" + server_.Url("") + "\r\n" + trust +
                          "[info]\r\nversion=1.02\r\n";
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
            [&] { return FindDialog(launcher_->id(), IDC_START_GAME, true) != nullptr; },
            kTimeout));
        window_ = FindDialog(launcher_->id(), IDC_START_GAME, true);
    }
    void Close() {
        ASSERT_TRUE(ui::Click(window_, IDC_EXIT));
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
            [&] { return FindDialog(launcher_->id(), IDC_DOWNLOAD_PROGRESS, false) == nullptr; },
            kTimeout));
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
    ASSERT_TRUE(test::WaitUntil(
        [&] { return FindDialog(launcher_->id(), IDC_DOWNLOAD_PROGRESS, true) != nullptr; },
        kTimeout));
    HWND owner = GetWindow(FindDialog(launcher_->id(), IDC_DOWNLOAD_PROGRESS, true), GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(GetDlgItem(owner, IDC_START_GAME), nullptr);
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
    EXPECT_EQ(FindDialog(launcher_->id(), IDC_BANNER_PANE, false), nullptr);

    // A CR LF page keeps its line ends.
    server_.Serve("/news/news.htm", test::Ok("<p>line</p>\r\n<a href=\"../x\">x</a>\r\n"));
    ASSERT_TRUE(ui::Click(window_, IDC_REFRESH));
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
    ASSERT_TRUE(ui::Click(window_, IDC_REFRESH));
    ExpectMessage("file download error",
                  "ただいまサーバーが混み合っております。\n"
                  "時間をおいてもう一度アクセスして下さい。");
    WaitForDownloadToEnd();
    EXPECT_EQ(test::ReadFileBytes(Here("news.htm")), kept);
    EXPECT_EQ(server_.Requests().size(), 3u);
    Close();
}

// What make_trust_material.sh made for this build: the update program in its
// forms and the lines that vouch for it.
struct TrustMaterial {
    std::string standIn;            // unsigned
    std::string signerSigned;       // Authenticode, the publisher's certificate
    std::string otherSignerSigned;  // Authenticode, another publisher's certificate
    std::string selfSigned;         // Authenticode, a self-signed certificate
    std::string sha256;             // of standIn
    // launcher.ini lines: the publisher's 4096-bit key and certificate.
    std::string updateKey, updateSigner;
    // update.ini lines: standIn signed with the publisher's key, and with another.
    std::string signature, otherSignature;

    TrustMaterial() {
        standIn = BuiltFile("standin.exe");
        signerSigned = Made("signer_standin.exe");
        otherSignerSigned = Made("other_signer_standin.exe");
        selfSigned = Made("self_signed_standin.exe");
        sha256 = Line("standin.sha256");
        updateKey = Line("publisher.updateKey");
        updateSigner = Line("publisher.updateSigner");
        signature = Line("standin.signature");
        otherSignature = Line("other.signature");
    }
    static std::string Made(const char* name) {
        return BuiltFile((std::string("trust\\") + name).c_str());
    }
    static std::string Line(const char* name) {
        return test::ReadFirstLine(test::BuildFolder() + "\\trust\\" + name);
    }
};

// The https server that with_test_root.sh runs for this program: the folder
// it serves, and its ports by certificate (see tls_server.py).
struct TlsServer {
    std::string folder;
    int trusted = 0, wrongName = 0, untrusted = 0;

    TlsServer() {
        char value[1024];
        DWORD length = GetEnvironmentVariableA("TEST_TLS_FOLDER", value, sizeof value);
        if (length == 0 || length >= sizeof value) return;
        folder = "Z:" + std::string(value);
        for (char& c : folder) c = c == '/' ? '\\' : c;
        length = GetEnvironmentVariableA("TEST_TLS_PORTS", value, sizeof value);
        if (length == 0 || length >= sizeof value ||
            std::sscanf(value, "%d %d %d", &trusted, &wrongName, &untrusted) != 3)
            folder.clear();
    }
    bool running() const { return !folder.empty(); }
    static std::string Url(int port, const std::string& path) {
        return "https://localhost:" + std::to_string(port) + path;
    }
};

std::string UpdateIni(const std::string& file, const std::string& version,
                      const std::string& lines = "") {
    return "[update]\r\nfile=" + file + "\r\nversion=" + version + "\r\n" + lines;
}

// An ASCII text as Notepad saves it in "UTF-8 with BOM" and in "Unicode".
std::string Utf8WithBom(const std::string& ascii) { return "\xEF\xBB\xBF" + ascii; }
std::string Utf16LeWithBom(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// What a press of the update button came to.
const char kRan[] = "ran";
const char kRefused[] = "version check: 更新ﾌｧｲﾙを確認できません";
const char kNotConnected[] = "open error: ﾈｯﾄﾜｰｸ上のﾌｧｲﾙに接続できません";
const char kDownloadFailed[] = "file download error: ﾌｧｲﾙのﾀﾞｳﾝﾛｰﾄﾞに失敗しました";

class Update : public Online {
  protected:
    // How launcher.ini vouches for update programs: the update address and its
    // lines of trust.
    struct Setup {
        std::string update;
        std::string trust;
    };

    void SetUp() override {
        Online::SetUp();
        ASSERT_TRUE(tls_.running()) << "run through tests/win32/launcher/with_test_root.sh";
        program_ = test::TempFolder() + "\\update.exe";
        DeleteFileA(program_.c_str());
        DeleteFileA((program_ + ".record").c_str());
        ASSERT_EQ(material_.sha256.size(), 64u);
        // Both http setups vouch by the publisher's key and certificate.
        pinned_ = {server_.Url("/update.ini"),
                   material_.updateKey + "\r\n" + material_.updateSigner + "\r\n"};
        https_ = {TlsServer::Url(tls_.trusted, "/update.ini"), ""};
        wrongName_ = {TlsServer::Url(tls_.wrongName, "/update.ini"), ""};
        untrusted_ = {TlsServer::Url(tls_.untrusted, "/update.ini"), ""};
        // The https server sends the request on to this plain-http one.
        downgraded_ = {
            TlsServer::Url(tls_.trusted, "/update.ini?redirect=" + server_.Url("/update.ini")), ""};
        // https, and one of the publisher's proofs pinned, or a key that does not read.
        keyHttps_ = {https_.update, material_.updateKey + "\r\n"};
        signerHttps_ = {https_.update, material_.updateSigner + "\r\n"};
        brokenKeyHttps_ = {https_.update, material_.updateKey + "!\r\n"};
        // A key that reads but is too short, beside the publisher's certificate.
        shortKeyAndSigner_ = {
            server_.Url("/update.ini"),
            TrustMaterial::Line("key1024.updateKey") + "\r\n" + material_.updateSigner + "\r\n"};
        ASSERT_TRUE(debug_.listening()) << "another program reads the debugger output";
    }
    void TearDown() override {
        Online::TearDown();
        DeleteFileA(program_.c_str());
        DeleteFileA((program_ + ".record").c_str());
        if (tls_.running()) DeleteFileA((tls_.folder + "\\update.ini").c_str());
    }

    // The launcher running with setup, its main window shown.
    void RunWith(const Setup* setup) {
        if (launcher_ != nullptr && setup == current_) return;
        if (launcher_ != nullptr) Close();
        launcher_.reset();
        Configure(false, false, setup->update, setup->trust);
        Start();
        WaitForMainWindow();
        current_ = setup;
    }

    // Presses the update button with ini served as update.ini (by both
    // servers) and program as /update.exe; returns what came of it: kRan
    // (the launcher ended and the program recorded its start), or the
    // message's caption and text.
    std::string PressUpdate(const Setup* setup, const std::string& ini,
                            const std::string& program) {
        RunWith(setup);
        MarkDebugLines();
        server_.Serve("/update.ini", test::Ok(ini));
        server_.Serve("/update.exe", test::Ok(program));
        EXPECT_TRUE(test::WriteFileBytes(tls_.folder + "\\update.ini", ini));
        EXPECT_TRUE(ui::Click(window_, IDC_ONLINE_UPDATE));
        ui::MessageBoxInfo box;
        EXPECT_TRUE(test::WaitUntil(
            [&] {
                // A box is read once its text is in: it is found as soon as it shows.
                return !launcher_->Running() ||
                       (ui::WaitForMessageBox(launcher_->id(), 0, &box) && !box.text.empty());
            },
            kTimeout));
        if (!launcher_->Running()) {
            EXPECT_EQ(launcher_->Wait(kTimeout), 0);
            launcher_.reset();
            std::string record = test::WaitForStandInRecord(program_, kTimeout);
            EXPECT_NE(record.find("exe=" + program_), std::string::npos) << record;
            DeleteFileA((program_ + ".record").c_str());
            return kRan;
        }
        ui::AnswerMessageBox(box, IDOK);
        WaitForDownloadToEnd();
        return box.caption + ": " + box.text;
    }

    // The lines that follow are the running launcher's.
    void MarkDebugLines() {
        linesBefore_ = debug_.Lines().size();
        launcherId_ = launcher_->id();
    }
    // The launcher wrote a line since MarkDebugLines that ends with line
    // (the whole line after "launcher: ", or the end of a download's line).
    void ExpectDebugLine(const std::string& line) {
        bool written = debug_.WaitForLine(
            linesBefore_,
            [&](const test::DebugLine& l) {
                return l.processId == launcherId_ && l.text.size() >= line.size() &&
                       l.text.compare(l.text.size() - line.size(), line.size(), line) == 0 &&
                       l.text.rfind("launcher: ", 0) == 0;
            },
            kTimeout);
        std::string seen;
        std::vector<test::DebugLine> lines = debug_.Lines();
        for (std::size_t i = linesBefore_; i < lines.size(); ++i) seen += lines[i].text + "\n";
        EXPECT_TRUE(written) << "expected: " << line << "\nwritten:\n" << seen;
    }

    TlsServer tls_;
    TrustMaterial material_;
    Setup pinned_, https_, wrongName_, untrusted_, downgraded_;
    Setup keyHttps_, signerHttps_, brokenKeyHttps_, shortKeyAndSigner_;
    const Setup* current_ = nullptr;
    std::string program_;  // where the launcher puts the update program
    test::DebugOutputCapture debug_;
    std::size_t linesBefore_ = 0;
    DWORD launcherId_ = 0;
};

TEST_F(Update, NothingToDoAndFailuresBeforeTheProgramLeaveTheLauncherOpen) {
    const std::string exe = server_.Url("/update.exe");
    const std::string upToDate = "update: version \"1.02\" is the launcher's own, nothing to do";
    struct Row {
        const char* name;
        test::HttpReply ini;
        bool programServed;
        std::vector<std::string> paths;  // the requests this check makes
        const char* message;             // in caption "version check"; null: none
        std::string line;                // the launcher's line on the debugger output
    } rows[] = {
        {"equal versions",
         test::Ok(UpdateIni(exe, "1.02")),
         true,
         {"/update.ini"},
         "更新の必要はありません",
         upToDate},
        {"no file value",
         test::Ok(UpdateIni("", "2.00")),
         true,
         {"/update.ini"},
         nullptr,
         "update: update.ini names no file, nothing to do"},
        {"update program missing",
         test::Ok(UpdateIni(exe, "1.03", material_.signature + "\r\n")),
         false,
         {"/update.ini", "/update.exe"},
         nullptr,
         "update: version \"1.03\" offered, the launcher's \"1.02\": fetching " + exe},
        // Read whole, it would take the memory of the process: it is refused
        // by its announced length, before its body is read.
        {"update.ini of 700 MB",
         test::OkAnnouncing(std::to_string(700u * 1024 * 1024),
                            UpdateIni(exe, "1.03", material_.signature + "\r\n")),
         true,
         {"/update.ini"},
         nullptr,
         "failed: larger than 1048576 bytes"},
        // Ends the sequence with a message, so that a message of a silent row would show.
        {"equal versions again",
         test::Ok(UpdateIni(exe, "1.02")),
         true,
         {"/update.ini"},
         "更新の必要はありません",
         upToDate},
    };
    RunWith(&pinned_);
    std::size_t requests = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MarkDebugLines();
        server_.Serve("/update.ini", row.ini);
        server_.Serve("/update.exe", row.programServed ? test::Ok(material_.standIn)
                                                       : test::Status("404 Not Found"));
        ASSERT_TRUE(ui::Click(window_, IDC_ONLINE_UPDATE));
        for (const std::string& path : row.paths) ExpectRequests(++requests, path);
        if (row.message != nullptr) ExpectMessage("version check", row.message);
        WaitForDownloadToEnd();
        ExpectDebugLine(row.line);
    }
    EXPECT_FALSE(test::FileExists(program_ + ".record"));
    // A refused update.ini is not kept.
    EXPECT_LT(test::ReadFileBytes(test::TempFolder() + "\\update.ini").size(), 1000u);
    Close();
}

// Whoever answers the update check may serve any update.ini and any program:
// only what launcher.ini pins, or the https server's own certificate, vouches
// for the program.
TEST_F(Update, ForgeriesAreRefusedAndDeleted) {
    std::string tampered = material_.signerSigned;
    tampered[1024] ^= 0x01;  // a byte of the code: the signature no longer matches
    const std::string exe = server_.Url("/update.exe");
    // The https server sends the program's request on to the plain-http one.
    const std::string downgradedExe = TlsServer::Url(tls_.trusted, "/update.exe?redirect=" + exe);
    const std::string sha256 = "sha256=" + material_.sha256 + "\r\n";
    const std::string signature = material_.signature + "\r\n";
    const std::string bothFail =
        "update refused: key and signer pinned, signature does not verify, "
        "program not signed by a listed signer";
    const std::string noSignature =
        "update refused: key and signer pinned, signature missing, "
        "program not signed by a listed signer";
    struct Row {
        const char* name;
        const Setup* setup;
        std::string ini;
        const std::string* program;
        const char* outcome;
        std::string line;  // the launcher's decision on the debugger output; "": none
    } rows[] = {
        {"bare sha256 over http", &pinned_, UpdateIni(exe, "1.03", sha256), &material_.standIn,
         kRefused, noSignature},
        {"signature of another program", &pinned_, UpdateIni(exe, "1.03", signature),
         &material_.selfSigned, kRefused, bothFail},
        {"signature by another key", &pinned_,
         UpdateIni(exe, "1.03", material_.otherSignature + "\r\n"), &material_.standIn, kRefused,
         bothFail},
        {"another publisher's certificate", &pinned_, UpdateIni(exe, "1.03"),
         &material_.otherSignerSigned, kRefused, noSignature},
        {"self-signed certificate, not pinned", &pinned_, UpdateIni(exe, "1.03"),
         &material_.selfSigned, kRefused, noSignature},
        {"pinned certificate, program changed after signing", &pinned_, UpdateIni(exe, "1.03"),
         &tampered, kRefused, noSignature},
        // A server that is broken into serves its program with its sha256:
        // what launcher.ini pins is the only road.
        {"key pinned, https and sha256 only", &keyHttps_, UpdateIni(exe, "1.03", sha256),
         &material_.standIn, kRefused, "update refused: key pinned, signature missing"},
        {"signer pinned, https and sha256 only", &signerHttps_, UpdateIni(exe, "1.03", sha256),
         &material_.standIn, kRefused,
         "update refused: signer pinned, program not signed by a listed signer"},
        {"key pinned that does not read, https, sha256 and signature", &brokenKeyHttps_,
         UpdateIni(exe, "1.03", sha256 + signature), &material_.standIn, kRefused,
         "update refused: key pinned, updateKey of launcher.ini does not read"},
        {"key pinned that is too short, beside the signer that signed the program",
         &shortKeyAndSigner_,
         UpdateIni(exe, "1.03", TrustMaterial::Line("key1024.signature") + "\r\n"),
         &material_.signerSigned, kRefused,
         "update refused: key and signer pinned, "
         "updateKey of launcher.ini is no RSA key of 2048 to 4096 bits"},
        {"https, hash of another program", &https_, UpdateIni(exe, "1.03", sha256),
         &material_.selfSigned, kRefused,
         "update refused: nothing pinned, sha256 does not match the program"},
        {"https, certificate from an unknown root", &untrusted_, UpdateIni(exe, "1.03", sha256),
         &material_.standIn, kNotConnected, ""},
        {"https, certificate for another name", &wrongName_, UpdateIni(exe, "1.03", sha256),
         &material_.standIn, kNotConnected, ""},
        // Whoever answers the plain-http request would serve update.ini.
        {"https redirected to http, sha256 of the program served there", &downgraded_,
         UpdateIni(exe, "1.03", sha256), &material_.standIn, kDownloadFailed, ""},
        // Nothing pinned, the https road: the program must come over https too.
        {"https, program redirected to http", &https_, UpdateIni(downgradedExe, "1.03", sha256),
         &material_.standIn, kDownloadFailed, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PressUpdate(row.setup, row.ini, *row.program), row.outcome);
        EXPECT_FALSE(test::FileExists(program_));
        if (!row.line.empty()) ExpectDebugLine(row.line);
    }
}

TEST_F(Update, EachRoadRunsThePublishersProgramAndTheLauncherCloses) {
    std::string upper = material_.sha256;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    const std::string exe = server_.Url("/update.exe");
    const std::string signature = material_.signature + "\r\n";
    const std::string byKey = "update accepted: signature by the pinned key";
    struct Row {
        const char* name;
        const Setup* setup;
        std::string ini;
        const std::string* program;
        std::string line;
    } rows[] = {
        {"publisher's key of 4096 bits", &pinned_, UpdateIni(exe, "1.02a", signature),
         &material_.standIn, byKey},
        {"publisher's certificate", &pinned_, UpdateIni(exe, "1.01"), &material_.signerSigned,
         "update accepted: signed by a pinned signer"},
        {"https and sha256 in upper case", &https_,
         UpdateIni(exe, "1.03", "sha256=" + upper + "\r\n"), &material_.standIn,
         "update accepted: sha256 from the https server"},
        // The signature vouches for the program, however it came: from https
        // on to a plain-http server (a CDN).
        {"key pinned, program redirected from https to http", &keyHttps_,
         UpdateIni(TlsServer::Url(tls_.trusted, "/update.exe?redirect=" + exe), "1.03", signature),
         &material_.standIn, byKey},
        // update.ini as Notepad saves it.
        {"update.ini in UTF-8 with BOM", &pinned_, Utf8WithBom(UpdateIni(exe, "1.03", signature)),
         &material_.standIn, byKey},
        {"update.ini in Unicode (UTF-16LE with BOM)", &pinned_,
         Utf16LeWithBom(UpdateIni(exe, "1.03", signature)), &material_.standIn, byKey},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PressUpdate(row.setup, row.ini, *row.program), kRan);
        ExpectDebugLine(row.line);
    }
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
    server_.Serve("/launcher/cm/cm.gif", test::Ok(test::GifHeader(468, 60)));
    Start();
    WaitForMainWindow();
    // Both downloads ran before the window was shown: the news, then the picture.
    std::vector<test::HttpRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/news/news.htm");
    EXPECT_EQ(requests[1].path, "/launcher/cm/cm.gif");
    EXPECT_EQ(test::ReadFileBytes(Here("cm.gif")), test::GifHeader(468, 60));
    HWND banner = FindDialog(launcher_->id(), IDC_BANNER_PANE, false);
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
        server_.Serve("/launcher/cm/cm.gif", test::Ok(test::GifHeader(row.width, row.height)));
        ASSERT_TRUE(ui::Click(window_, IDC_REFRESH));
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
    HWND banner = FindDialog(launcher_->id(), IDC_BANNER_PANE, false);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(IsWindowVisible(banner));
    EXPECT_TRUE(server_.Requests().empty());
    Close();
}

}  // namespace
