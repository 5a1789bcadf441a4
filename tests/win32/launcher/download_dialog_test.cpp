// DownloadFile in this process against the scripted loopback server: every
// answer a server may give, the message the player then sees (answered by a
// watcher thread, as a player would), what the local file holds afterwards,
// and the agent name the server saw.
#include "download_dialog_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fixed_text.h"
#include "http_test_server.h"
#include "launcher_config.h"
#include "resource_ids.h"
#include "screen_capture.h"
#include "test_support.h"
#include "ui_driver.h"

// The download dialog takes its template from the program.
HINSTANCE launcherInstance = GetModuleHandleA(nullptr);

namespace {

constexpr char kUserAgent[] = "TevraLaunchar (DownloadTest/1.02)";
constexpr char kOld[] = "old content";

struct Message {
    std::string caption;
    std::string text;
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
                messages_.push_back({box.caption, box.text});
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
            launcherConfig, [](const char* section, const char* key, char* dest, std::size_t size) {
                const char* value = "";
                if (std::strcmp(section, "launcher") == 0 && std::strcmp(key, "appName") == 0)
                    value = "DownloadTest";
                if (std::strcmp(section, "info") == 0 && std::strcmp(key, "version") == 0)
                    value = "1.02";
                CopyText(dest, size, value);
            });
        ASSERT_STREQ(launcherConfig.userAgent, kUserAgent);
    }

    // DownloadFile with no owner; the messages it showed go to messages_.
    bool Fetch(const std::string& url, const std::string& target) {
        MessageWatcher watcher;
        bool fetched = DownloadFile(nullptr, url.c_str(), target.c_str());
        messages_ = watcher.messages();
        return fetched;
    }

    // The names in the scratch folder: no temporary file may stay behind.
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
        return names;
    }

    test::HttpServer server_;
    test::ScratchFolder folder_{"download"};
    std::vector<Message> messages_;
};

const std::string kBody = std::string(100000, 'b') + "end";
const Message kFailed = {"file download error", "ﾌｧｲﾙのﾀﾞｳﾝﾛｰﾄﾞに失敗しました"};
const Message kCannotOpen = {"open error", "ﾈｯﾄﾜｰｸ上のﾌｧｲﾙに接続できません"};
const Message kBusy = {"file download error",
                       "ただいまサーバーが混み合っております。\n"
                       "時間をおいてもう一度アクセスして下さい。"};

TEST_F(Download, EveryServerAnswer) {
    struct Case {
        const char* name;
        test::HttpReply reply;
        bool fetched;
        std::vector<Message> messages;
        std::string content;  // of the local file afterwards
    };
    test::HttpReply cut = test::OkAnnouncing("1000", std::string(400, 'c'));
    const Case cases[] = {
        {"200 with Content-Length", test::Ok(kBody), true, {}, kBody},
        {"Content-Length 0", test::Ok(""), true, {}, ""},
        {"chunked, no Content-Length", test::OkChunked(kBody), false, {kFailed}, kOld},
        {"Content-Length 2147483647",
         test::OkAnnouncing("2147483647", kBody),
         false,
         {kFailed},
         kOld},
        {"404", test::Status("404 Not Found"), false, {}, kOld},
        {"500", test::Status("500 Internal Server Error"), false, {}, kOld},
        {"503", test::Status("503 Service Unavailable"), false, {kBusy}, kOld},
        {"body shorter than announced, then close", cut, false, {kFailed}, kOld},
        {"body longer than announced",
         test::OkAnnouncing("100", kBody),
         true,
         {},
         kBody.substr(0, 100)},
    };
    std::string target = folder_ / "news.htm";
    std::size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(target, kOld));
        server_.Serve("/case", c.reply);
        EXPECT_EQ(Fetch(server_.Url("/case"), target), c.fetched);
        ASSERT_EQ(messages_.size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(messages_[i].caption, c.messages[i].caption);
            EXPECT_EQ(messages_[i].text, c.messages[i].text);
        }
        EXPECT_EQ(test::ReadFileBytes(target), c.content);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"news.htm"});
        ASSERT_TRUE(server_.WaitForRequests(++requests, 0));
        EXPECT_EQ(server_.Requests().back().path, "/case");
        EXPECT_EQ(server_.Requests().back().userAgent, kUserAgent);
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

    // Silent past the 5 s receive timeout.
    test::HttpReply silent;
    silent.silent = true;
    server_.Serve("/silent", silent);
    DWORD start = GetTickCount();
    EXPECT_FALSE(Fetch(server_.Url("/silent"), target));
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
