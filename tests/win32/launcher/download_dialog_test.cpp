// DownloadFile in this process against the scripted loopback server: every
// answer a server may give, the message the player then sees (answered by a
// watcher thread, as a player would), what the local file holds afterwards,
// and the agent name the server saw; and the news page stored from a
// download. ctest runs this program with a file size limit
// (WINE_FILE_SIZE_LIMIT), under which a larger file fails to be written as
// on a full disk.
#include "online/download/download_dialog_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/install_record.h"
#include "base/launcher_config.h"
#include "fixed_text.h"
#include "http_test_server.h"
#include "online/news/news_pane_win32.h"
#include "online/news/news_rewrite.h"
#include "resources/resource_ids.h"
#include "screen_capture.h"
#include "test_support.h"
#include "ui_driver.h"

namespace {

constexpr char kUserAgent[] = "TevraLaunchar (DownloadTest/1.02)";
constexpr char kOld[] = "old content";
// The launcher's pace rule with a window of 2 s instead of 30 s.
constexpr PaceRule kShortPace = {4096, 2000};
// The file size limit that ctest sets for this program (CMakeLists.txt).
constexpr std::size_t kFileSizeLimit = 8 << 20;

struct Message {
    std::string caption;
    std::string text;
    DWORD shownAt = 0;  // tick count when the watcher found it
};

// Answers every message box of this process with OK and keeps what it said.
class MessageWatcher {
  public:
    MessageWatcher() : thread_([this] { Run(); }) {}
    ~MessageWatcher() {
        stop_ = true;
        thread_.join();
    }
    std::vector<Message> messages() {
        std::vector<Message> copy;
        {
            std::lock_guard<std::mutex> guard(lock_);
            copy = messages_;
        }
        return copy;
    }

  private:
    void Run() {
        while (!stop_) {
            ui::MessageBoxInfo box;
            if (!ui::WaitForMessageBox(GetCurrentProcessId(), 100, &box)) continue;
            {
                std::lock_guard<std::mutex> guard(lock_);
                messages_.push_back({box.caption, box.text, GetTickCount()});
            }
            ui::AnswerMessageBox(box, IDOK);
            // Wait for the box to go before looking for the next one.
            for (DWORD start = GetTickCount();
                 IsWindow(box.window) && GetTickCount() - start < 5000;)
                Sleep(10);
        }
    }
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<Message> messages_;
    std::thread thread_;
};

class Download : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.listening());
        FillLauncherConfig(
            config_, [](const char* section, const char* key, char* dest, std::size_t size) {
                const char* value = "";
                if (std::strcmp(section, "launcher") == 0 && std::strcmp(key, "appName") == 0)
                    value = "DownloadTest";
                if (std::strcmp(section, "info") == 0 && std::strcmp(key, "version") == 0)
                    value = "1.02";
                CopyText(dest, size, value);
            });
        ASSERT_STREQ(config_.userAgent, kUserAgent);
    }

    // DownloadFile with no owner, by default with a short pace window; the
    // messages it showed go to messages_.
    bool Fetch(const std::string& url, const std::string& target,
               const PaceRule& pace = kShortPace) {
        MessageWatcher watcher;
        DownloadSetup setup = downloads_;
        setup.pace = pace;
        bool fetched = DownloadFile(nullptr, url.c_str(), test::Wide(target), setup);
        messages_ = watcher.messages();
        return fetched;
    }
    void ExpectMessages(const std::vector<Message>& expected) {
        ASSERT_EQ(messages_.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages_[i].caption, expected[i].caption);
            EXPECT_EQ(messages_[i].text, expected[i].text);
        }
    }

    // The names in the scratch folder, in order: no temporary file may stay behind.
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder_.path() + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    test::HttpServer server_;
    test::ScratchFolder folder_{"download"};
    std::vector<Message> messages_;
    LauncherConfig config_{};
    // The launcher's downloads with a short pace window.
    DownloadSetup downloads_{GetModuleHandleA(nullptr), config_.userAgent, kShortPace};
};

const std::string kBody = std::string(100000, 'b') + "end";
const Message kFailed = {"file download error", "ﾌｧｲﾙのﾀﾞｳﾝﾛｰﾄﾞに失敗しました"};
const Message kCannotOpen = {"open error", "ﾈｯﾄﾜｰｸ上のﾌｧｲﾙに接続できません"};
const Message kBusy = {"file download error",
                       "ただいまサーバーが混み合っております。\n"
                       "時間をおいてもう一度アクセスして下さい。"};

// A file's content for a failure message: its size and first bytes, not megabytes.
std::string Shown(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes: " + bytes.substr(0, 100);
}

// True when the system's download cache holds a copy of url.
bool InCache(const std::string& url) {
    DWORD size = 0;
    GetUrlCacheEntryInfoA(url.c_str(), nullptr, &size);
    return GetLastError() != ERROR_FILE_NOT_FOUND;
}

TEST_F(Download, EveryServerAnswer) {
    struct Case {
        const char* name;
        test::HttpReply reply;  // for /case
        bool fetched;
        std::vector<Message> messages;
        std::string content;  // of the local file afterwards
        // Further paths the server answers, and the requests the download makes.
        std::map<std::string, test::HttpReply> others = {};
        std::size_t requests = 1;
    };
    test::HttpReply cut = test::OkAnnouncing("1000", std::string(400, 'c'));
    // A byte every 100 ms: under the 5 s receive time-out, far under the pace.
    test::HttpReply drip = test::Ok(std::string(50, 'd'));
    drip.dripBytes = 1;
    drip.dripMs = 100;
    // Answers whose heads take long, sent a byte at a time: the receive
    // time-out restarts with each byte.
    auto slowHead = [](test::HttpReply reply, DWORD ms) {
        reply.headSpreadMs = ms;
        return reply;
    };
    test::HttpReply silent;
    silent.silent = true;
    // /case, then /case?1 ... /case?10, the fifth address absolute, then the file.
    std::map<std::string, test::HttpReply> tenHops;
    for (int hop = 1; hop <= 10; ++hop) {
        std::string next = "/case?" + std::to_string(hop + 1);
        tenHops["/case?" + std::to_string(hop)] =
            hop == 10  ? test::Ok(kBody)
            : hop == 5 ? test::Redirect("301 Moved Permanently", server_.Url(next))
                       : test::Redirect("302 Found", next);
    }
    const Case cases[] = {
        {"200 with Content-Length", test::Ok(kBody), true, {}, kBody},
        {"Content-Length 0", test::Ok(""), true, {}, ""},
        {"chunked, no Content-Length", test::OkChunked(kBody), false, {kFailed}, kOld},
        {"Content-Length 2147483647",
         test::OkAnnouncing("2147483647", kBody),
         false,
         {kFailed},
         kOld},
        {"Content-Length abc", test::OkAnnouncing("abc", kBody), false, {kFailed}, kOld},
        {"Content-Length 12abc", test::OkAnnouncing("12abc", kBody), false, {kFailed}, kOld},
        {"404", test::Status("404 Not Found"), false, {}, kOld},
        {"500", test::Status("500 Internal Server Error"), false, {}, kOld},
        {"503", test::Status("503 Service Unavailable"), false, {kBusy}, kOld},
        {"body shorter than announced, then close", cut, false, {kFailed}, kOld},
        {"body longer than announced",
         test::OkAnnouncing("100", kBody),
         true,
         {},
         kBody.substr(0, 100)},
        {"a byte every 100 ms", drip, false, {kFailed}, kOld},
        {"ten redirects, then the file",
         test::Redirect("307 Temporary Redirect", "/case?1"),
         true,
         {},
         kBody,
         tenHops,
         11},
        // The first request and ten redirects followed; the eleventh is refused.
        {"redirect loop", test::Redirect("302 Found", "/case"), false, {kFailed}, kOld, {}, 11},
        {"redirect to no http address",
         test::Redirect("302 Found", "file:///C:/windows/win.ini"),
         false,
         {kFailed},
         kOld},
        {"redirect without Location", test::Status("302 Found"), false, {}, kOld},
        // The window holds from the request on: the answer's head counts no bytes.
        {"head spread over 8 s", slowHead(test::Ok(kBody), 8000), false, {kFailed}, kOld},
        {"two redirects whose heads take 1.5 s each, then the file",
         slowHead(test::Redirect("302 Found", "/case?1"), 1500),
         false,
         {kFailed},
         kOld,
         {{"/case?1", slowHead(test::Redirect("302 Found", "/case?2"), 1500)},
          {"/case?2", test::Ok(kBody)}},
         2},
        {"connection accepted, never answered", silent, false, {kFailed}, kOld},
    };
    std::string target = folder_ / "news.htm";
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(target, kOld));
        server_.Serve("/case", c.reply);
        for (const auto& other : c.others) server_.Serve(other.first, other.second);
        DWORD start = GetTickCount();
        EXPECT_EQ(Fetch(server_.Url("/case"), target), c.fetched);
        // However slow the server, the download ends soon after the pace's window.
        DWORD ended = messages_.empty() ? GetTickCount() : messages_[0].shownAt;
        EXPECT_LT(ended - start, kShortPace.windowMs + 2000);
        ExpectMessages(c.messages);
        EXPECT_EQ(test::ReadFileBytes(target), c.content);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"news.htm"});
        requests += c.requests;
        ASSERT_TRUE(server_.WaitForRequests(requests, 0));
        std::vector<test::HttpRequest> seen = server_.Requests();
        ASSERT_EQ(seen.size(), requests);
        EXPECT_EQ(seen[requests - c.requests].path, "/case");
        for (std::size_t i = requests - c.requests; i < requests; ++i)
            EXPECT_EQ(seen[i].userAgent, kUserAgent);
        // Nothing is kept in the system's download cache.
        for (std::size_t i = requests - c.requests; i < requests; ++i)
            EXPECT_FALSE(InCache(server_.Url(seen[i].path))) << seen[i].path;
    }
}

TEST_F(Download, NoServerAndASilentServerFailToOpen) {
    std::string target = folder_ / "update.ini";
    ASSERT_TRUE(test::WriteFileBytes(target, kOld));
    std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/u.ini";
    EXPECT_FALSE(Fetch(refused, target));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, kCannotOpen.caption);
    EXPECT_EQ(messages_[0].text, kCannotOpen.text);
    EXPECT_EQ(test::ReadFileBytes(target), kOld);

    // Silent past the 5 s receive timeout, within the launcher's pace window.
    test::HttpReply silent;
    silent.silent = true;
    server_.Serve("/silent", silent);
    DWORD start = GetTickCount();
    EXPECT_FALSE(Fetch(server_.Url("/silent"), target, kLauncherPace));
    EXPECT_GE(GetTickCount() - start, 4500u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, kCannotOpen.caption);
    EXPECT_EQ(test::ReadFileBytes(target), kOld);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"update.ini"});
}

TEST_F(Download, UnwritableTargetsAreNamedInTheMessage) {
    server_.Serve("/cm.gif", test::Ok("GIF89a"));
    struct Case {
        const char* name;
        std::string target;
    } cases[] = {
        {"folder missing", folder_ / "missing\\cm.gif"},
        // A folder stands where the file should go: it cannot be replaced.
        {"folder in the way", folder_ / "cm.gif"},
    };
    CreateDirectoryA((folder_ / "cm.gif").c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Fetch(server_.Url("/cm.gif"), c.target));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].caption, "file write error");
        EXPECT_EQ(messages_[0].text, c.target + " を出力用にｵｰﾌﾟﾝできません");
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"cm.gif"});
}

TEST_F(Download, AWriteThatFailsAfterTheOpenIsAFailedDownload) {
    std::string target = folder_ / "update.exe";
    ASSERT_TRUE(test::WriteFileBytes(target, kOld));
    // More than the file size limit: the write fails as on a full disk.
    server_.Serve("/update.exe", test::Ok(std::string(kFileSizeLimit + (1 << 20), 'x')));
    EXPECT_FALSE(Fetch(server_.Url("/update.exe"), target));
    ExpectMessages({kFailed});
    std::string content = test::ReadFileBytes(target);
    EXPECT_TRUE(content == kOld) << Shown(content);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"update.exe"});
}

TEST_F(Download, TemporariesThatAKilledLauncherLeftAreRemoved) {
    for (const char* name : {"dl1A2B.tmp", "DLFFFF.TMP", "dl7.tmp", "dlc_data.tmp", "dl.tmp",
                             "dl12345.tmp", "notes.txt"})
        ASSERT_TRUE(test::WriteFileBytes(folder_ / name, "left"));
    // The temporary file of a transfer under way in another launcher.
    HANDLE held = CreateFileA((folder_ / "dlBEEF.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    server_.Serve("/news.htm", test::Ok("new"));
    EXPECT_TRUE(Fetch(server_.Url("/news.htm"), folder_ / "news.htm"));
    CloseHandle(held);
    const std::vector<std::string> kept = {"dl.tmp",       "dl12345.tmp", "dlBEEF.tmp",
                                           "dlc_data.tmp", "news.htm",    "notes.txt"};
    EXPECT_EQ(FolderNames(), kept);
}

TEST_F(Download, NewsIsStoredMarkedAndOnlyWhenWhole) {
    InstallRecord record{};
    record.install_path = test::Wide(folder_.path());
    std::string news = server_.Url("/news/news.htm");
    BrowserPane pane = {IDC_NEWS_PANE, nullptr};
    const std::string mark = std::string(kInternetZoneMark) + "\r\n";
    const std::string stored = mark + "<p>stored before</p>\r\n";
    const std::string foreign = "<!-- saved from url=(0016)http://localhost -->\n";
    struct Case {
        const char* name;
        test::HttpReply reply;
        std::string content;  // of news.htm afterwards
        std::vector<Message> messages = {};
    } cases[] = {
        {"the page's own mark comes second", test::Ok(foreign + "<a href=\"../a\">\n"),
         mark + foreign.substr(0, foreign.size() - 1) + "\r\n<a href=\"" + NewsBase(news) +
             "../a\">\r\n"},
        {"failed download", test::Status("503 Service Unavailable"), stored, {kBusy}},
        // The page fits under the file size limit; rewritten with CR LF it does not.
        {"disk full while rewriting", test::Ok(std::string(kFileSizeLimit * 2 / 3, '\n')), stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(folder_ / "news.htm", stored));
        server_.Serve("/news/news.htm", c.reply);
        MessageWatcher watcher;
        RefreshNews(nullptr, pane, record, news.c_str(), downloads_);
        messages_ = watcher.messages();
        ExpectMessages(c.messages);
        std::string content = test::ReadFileBytes(folder_ / "news.htm");
        EXPECT_TRUE(content == c.content) << Shown(content);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"news.htm"});
    }
}

// The page arrives in a temporary file of the launcher's own kind, never in
// a name that a file of the game may have, and a failure names news.htm.
TEST_F(Download, NewsPassesThroughATemporaryFileOfTheLaunchers) {
    InstallRecord record{};
    record.install_path = test::Wide(folder_.path());
    BrowserPane pane = {IDC_NEWS_PANE, nullptr};
    ASSERT_TRUE(test::WriteFileBytes(folder_ / "news.new", "a file of the game"));
    server_.Serve("/news/news.htm", test::Ok("<p>news</p>"));
    std::string news = server_.Url("/news/news.htm");
    {
        MessageWatcher watcher;
        RefreshNews(nullptr, pane, record, news.c_str(), downloads_);
        messages_ = watcher.messages();
    }
    ExpectMessages({});
    EXPECT_EQ(test::ReadFileBytes(folder_ / "news.htm"),
              std::string(kInternetZoneMark) + "\r\n<p>news</p>");
    EXPECT_EQ(test::ReadFileBytes(folder_ / "news.new"), "a file of the game");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"news.htm", "news.new"}));

    // A data directory that cannot be written.
    record.install_path = test::Wide(folder_ / "missing");
    {
        MessageWatcher watcher;
        RefreshNews(nullptr, pane, record, news.c_str(), downloads_);
        messages_ = watcher.messages();
    }
    ExpectMessages(
        {{"file write error", folder_ / "missing\\news.htm" + " を出力用にｵｰﾌﾟﾝできません"}});
}

TEST_F(Download, CutAddressesAndPathsAreRefusedBeforeAnyAccess) {
    std::string target = folder_ / "news.htm";
    ASSERT_TRUE(test::WriteFileBytes(target, kOld));
    std::string longUrl = server_.Url("/" + std::string(256, 'u'));
    longUrl.resize(256);
    EXPECT_FALSE(Fetch(longUrl, target));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, kCannotOpen.caption);
    EXPECT_EQ(messages_[0].text, kCannotOpen.text);

    server_.Serve("/news.htm", test::Ok("new"));
    std::string longPath = folder_.path() + "\\" + std::string(300, 'p');
    longPath.resize(256);
    EXPECT_FALSE(Fetch(server_.Url("/news.htm"), longPath));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, "file write error");
    EXPECT_EQ(messages_[0].text, longPath + " を出力用にｵｰﾌﾟﾝできません");

    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(test::ReadFileBytes(target), kOld);
    // 255 bytes still fit.
    longUrl = server_.Url("/news.htm?" + std::string(255, 'q'));
    longUrl.resize(255);
    server_.Serve(longUrl.substr(longUrl.find("/news.htm")), test::Ok("new"));
    EXPECT_TRUE(Fetch(longUrl, target));
    EXPECT_EQ(test::ReadFileBytes(target), "new");
}

// Pixels of the bar's colour in the columns [from, to) of the bar, in 1/100s.
int FilledPixels(HWND bar, int from, int to) {
    RECT r;
    GetWindowRect(bar, &r);
    int width = r.right - r.left;
    RECT band = {r.left + width * from / 100, r.top + 3, r.left + width * to / 100, r.bottom - 3};
    ScreenShot shot = CaptureScreen(band);
    COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
    int count = 0;
    for (COLORREF c : shot.pixels) {
        if (c == fill) ++count;
    }
    return count;
}

BOOL CALLBACK FindProgressBar(HWND window, LPARAM found) {
    HWND bar = GetDlgItem(window, IDC_DOWNLOAD_PROGRESS);
    if (bar != nullptr) *reinterpret_cast<HWND*>(found) = bar;
    return bar == nullptr;
}

TEST_F(Download, TheFullBarStaysAfterTheLastBlock) {
    DWORD uiThread = GetCurrentThreadId();
    DWORD sentAt = 0, goneAt = 0;
    bool fullShown = false;
    test::HttpReply reply = test::Ok(std::string(1 << 18, 'p'));
    // Once the whole body is sent (the connection stays open meanwhile).
    reply.pauseAfter = reply.body.size();
    reply.atPause = [&] {
        sentAt = GetTickCount();
        HWND bar = nullptr;
        EnumThreadWindows(uiThread, FindProgressBar, reinterpret_cast<LPARAM>(&bar));
        test::WaitUntil(
            [&] {
                if (!IsWindow(bar)) return true;
                fullShown = fullShown || FilledPixels(bar, 94, 99) > 0;
                return false;
            },
            10000);
        goneAt = GetTickCount();
    };
    server_.Serve("/full.bin", reply);
    EXPECT_TRUE(Fetch(server_.Url("/full.bin"), folder_ / "full.bin"));
    EXPECT_TRUE(fullShown);
    EXPECT_GE(goneAt - sentAt, 190u);
}

TEST_F(Download, ProgressBarFollowsTheBytesWhileTheyArrive) {
    // Half the body, then a pause in which the bar must show half: the
    // transfer loop handles no messages, so it must paint the bar itself.
    DWORD uiThread = GetCurrentThreadId();
    bool halfShown = false;
    test::HttpReply reply = test::Ok(std::string(1 << 20, 'p'));
    reply.pauseAfter = 1 << 19;
    reply.atPause = [&] {
        HWND bar = nullptr;
        EnumThreadWindows(uiThread, FindProgressBar, reinterpret_cast<LPARAM>(&bar));
        if (bar == nullptr) return;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
            if (FilledPixels(bar, 38, 46) > 0 && FilledPixels(bar, 60, 100) == 0) {
                halfShown = true;
                return;
            }
        }
    };
    server_.Serve("/big.exe", reply);
    std::string target = folder_ / "update.exe";
    EXPECT_TRUE(Fetch(server_.Url("/big.exe"), target));
    EXPECT_TRUE(halfShown);
    EXPECT_EQ(test::ReadFileBytes(target).size(), 1u << 20);
}

}  // namespace
