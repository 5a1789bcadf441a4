// TransferUrl in this process against the scripted loopback server and the
// https server of with_test_root.sh: the pace against servers that slow
// down, no WinINet call on a request after it was given up, a broken body
// that resumes, bodies sent encoded, the redirect from https to http where
// the caller allows it, and the line each transfer leaves on the debugger
// output.
#include "online/transport/http_download_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "debug_output_capture.h"
#include "deflate_text.h"
#include "http_test_server.h"
#include "test_support.h"

namespace {

// The User-Agent that Fetch hands to every TransferUrl call in these tests.
constexpr char kUserAgent[] = "TevraLaunchar (TransferTest/1.00)";
// The launcher's pace rule with a window of 2 s instead of 30 s.
constexpr PaceRule kShortPace = {4096, 2000};
// Written to the target before each case; any result other than done must leave exactly this
// content, so a partial or refused body never replaces the file.
const std::string kOld = "old content";

// The body of a file of size bytes that no two offsets confuse.
std::string Body(std::size_t size) {
    // The byte at offset i is bits 24 to 31 of i times the multiplier. For example, offset 0 gives
    // 0 and offset 1 gives 158, so a body that starts at the wrong offset compares unequal.
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 2654435761u >> 24);
    return body;
}

// Every WinINet call of a transfer, in order: its name and the handle it
// was made on (or returned).
struct Call {
    std::string name;
    // For calls that create a handle this is the returned handle (null when the call failed); for
    // the others it is the handle passed in.
    HINTERNET handle;
};
// The wrappers fill calls while TransferUrl runs, and the tests clear and scan it; every access
// holds callsLock.
std::mutex callsLock;
std::vector<Call> calls;

// Appends in arrival order, so the position in calls is the order in which the wrappers were
// entered.
void Record(const char* name, HINTERNET handle) {
    std::lock_guard<std::mutex> guard(callsLock);
    calls.push_back({name, handle});
}

// The system's WinINet, each call recorded.
DWORD WINAPI AttemptConnect(DWORD reserved) { return InternetAttemptConnect(reserved); }
// Records after the call, because the entry must carry the new session handle.
HINTERNET WINAPI Open(LPCSTR agent, DWORD type, LPCSTR proxy, LPCSTR bypass, DWORD flags) {
    HINTERNET session = InternetOpenA(agent, type, proxy, bypass, flags);
    Record("InternetOpenA", session);
    return session;
}
// Wrappers that act on an existing handle record before calling. An entry therefore exists even
// for a call that is still blocked when the transfer gives up.
BOOL WINAPI SetOption(HINTERNET handle, DWORD option, LPVOID value, DWORD size) {
    Record("InternetSetOptionA", handle);
    return InternetSetOptionA(handle, option, value, size);
}
INTERNET_STATUS_CALLBACK WINAPI SetStatusCallback(HINTERNET handle,
                                                  INTERNET_STATUS_CALLBACK callback) {
    Record("InternetSetStatusCallbackA", handle);
    return InternetSetStatusCallbackA(handle, callback);
}
// Records after connecting, like Open, so the entry holds the connection handle.
HINTERNET WINAPI Connect(HINTERNET session, LPCSTR host, INTERNET_PORT port, LPCSTR user,
                         LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context) {
    HINTERNET connection =
        InternetConnectA(session, host, port, user, password, service, flags, context);
    Record("InternetConnectA", connection);
    return connection;
}
// The handle recorded here is the one NoCallIsMadeOnARequestAfterItWasGivenUp follows through the
// rest of calls.
HINTERNET WINAPI OpenRequest(HINTERNET connection, LPCSTR verb, LPCSTR object, LPCSTR version,
                             LPCSTR referrer, LPCSTR* accept, DWORD flags, DWORD_PTR context) {
    HINTERNET request =
        HttpOpenRequestA(connection, verb, object, version, referrer, accept, flags, context);
    Record("HttpOpenRequestA", request);
    return request;
}
BOOL WINAPI AddRequestHeaders(HINTERNET request, LPCSTR headers, DWORD length, DWORD modifiers) {
    Record("HttpAddRequestHeadersA", request);
    return HttpAddRequestHeadersA(request, headers, length, modifiers);
}
// Recorded before sending, so a send still waiting for an answer appears just ahead of the close
// that ends it.
BOOL WINAPI SendRequest(HINTERNET request, LPCSTR headers, DWORD length, LPVOID optional,
                        DWORD size) {
    Record("HttpSendRequestA", request);
    return HttpSendRequestA(request, headers, length, optional, size);
}
BOOL WINAPI QueryInfo(HINTERNET request, DWORD level, LPVOID buffer, LPDWORD length,
                      LPDWORD index) {
    Record("HttpQueryInfoA", request);
    return HttpQueryInfoA(request, level, buffer, length, index);
}
// Recorded before reading, so a read under way at the give-up sits directly before the request's
// close in calls.
BOOL WINAPI ReadFileEx(HINTERNET request, LPINTERNET_BUFFERSA buffers, DWORD flags,
                       DWORD_PTR context) {
    Record("InternetReadFileExA", request);
    return InternetReadFileExA(request, buffers, flags, context);
}
// Recorded before closing, so any call that starts after the close is listed after it.
BOOL WINAPI CloseInternetHandle(HINTERNET handle) {
    Record("InternetCloseHandle", handle);
    return InternetCloseHandle(handle);
}

// Passed to TransferUrl by Fetch. AttemptConnect is the only entry forwarded without a record.
const WinInetApi kRecordingWinInet = {
    AttemptConnect, Open,        SetOption,           SetStatusCallback,
    Connect,        OpenRequest, AddRequestHeaders,   SendRequest,
    QueryInfo,      ReadFileEx,  CloseInternetHandle,
};

// Each test gets its own loopback server, scratch folder and debugger capture. Calls recorded by
// an earlier test are dropped in SetUp.
class Transfer : public ::testing::Test {
  protected:
    // Failing here marks a missing server or capture as a setup fault rather than a transfer
    // result.
    void SetUp() override {
        ASSERT_TRUE(server_.listening());
        ASSERT_TRUE(debug_.listening());
        std::lock_guard<std::mutex> guard(callsLock);
        calls.clear();
    }

    // Runs the transfer in this thread with no progress callback. By default it uses no extra
    // rules and the 2 s pace, and every WinINet call goes through the recording table.
    TransferResult Fetch(const std::string& url, const std::string& target,
                         const TransferRules& rules = {}, const PaceRule& pace = kShortPace) {
        return TransferUrl(kUserAgent, url.c_str(), test::Wide(target), TransferProgress{}, pace,
                           rules, kRecordingWinInet);
    }

    // The debugger line of the last transfer of url ("download URL: ...").
    std::string LineOf(const std::string& url) {
        // The trailing colon keeps a URL from matching the line of a longer URL that starts with
        // it, such as a query added to the same path.
        auto ofUrl = [&](const test::DebugLine& line) {
            return line.text.find("download " + url + ":") != std::string::npos;
        };
        // Waits up to 5 s for the line; if none arrives, the scan below finds nothing and an empty
        // string is returned.
        debug_.WaitForLine(0, ofUrl, 5000);
        std::string last;
        // Keeps the last match, because some tests fetch the same URL twice and check the second
        // transfer's line.
        for (const test::DebugLine& line : debug_.Lines())
            if (ofUrl(line)) last = line.text;
        return last;
    }

    test::HttpServer server_;
    test::ScratchFolder folder_{"transfer"};
    test::DebugOutputCapture debug_;
};

// Each case measures the pace as bytes per window, 4096 bytes per 2 s here, rather than total
// speed or single silences.
TEST_F(Transfer, ThePaceHoldsAgainstServersThatSlowDown) {
    const std::string fast = Body(1 << 20);
    struct Case {
        const char* name;
        test::HttpReply reply;
        TransferResult result;
    };
    // 1 MB at once, then 3000 bytes every 100 ms: far above 4 KB in 2 s.
    test::HttpReply trickle = test::Ok(fast + std::string(60000, 't'));
    // After the first 1 MiB, the remaining 60000 bytes come at 3000 per 100 ms, which is about
    // 60000 bytes in 2 s against the 4096 needed.
    trickle.pauseAfter = fast.size();
    // No wait at the pause point; only the drip follows.
    trickle.atPause = [] {};
    trickle.dripBytes = 3000;
    trickle.dripMs = 100;
    // 1 MB at once, then nothing while the connection stays open.
    test::HttpReply silence = test::OkAnnouncing(std::to_string(fast.size() + 100), fast);
    silence.pauseAfter = fast.size();
    silence.atPause = [] { Sleep(6000); };
    // A byte every 0.7 s: the network's receive time-out never strikes.
    test::HttpReply drip = test::Ok(std::string(100, 'd'));
    drip.dripBytes = 1;
    drip.dripMs = 700;
    Case cases[] = {
        {"fast, then a trickle above the pace", trickle, TransferResult::done},
        {"fast, then silence", silence, TransferResult::tooSlow},
        {"a byte every 0.7 s", drip, TransferResult::tooSlow},
    };
    std::string target = folder_ / "update.exe";
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(target, kOld));
        server_.Serve("/case", c.reply);
        // GetTickCount differences are unsigned, so the elapsed time stays correct across a
        // counter wrap.
        DWORD start = GetTickCount();
        EXPECT_EQ(Fetch(server_.Url("/case"), target), c.result);
        // A transfer that falls below the pace ends soon after the window.
        if (c.result != TransferResult::done) {
            // 4 s allows the 2 s window plus slack; the silent server would hold the connection
            // for 6 s.
            EXPECT_LT(GetTickCount() - start, 4000u);
        }
        std::string content = test::ReadFileBytes(target);
        EXPECT_TRUE(c.result == TransferResult::done ? content == c.reply.body : content == kOld)
            << content.size() << " bytes";
    }
}

TEST_F(Transfer, NoCallIsMadeOnARequestAfterItWasGivenUp) {
    test::HttpReply drip = test::Ok(std::string(100, 'd'));
    drip.dripBytes = 1;
    drip.dripMs = 700;
    // The server never answers, so the give-up comes while HttpSendRequestA is still waiting.
    test::HttpReply silent;
    silent.silent = true;
    struct Case {
        const char* name;
        test::HttpReply reply;
        const char* pending;  // the call under way at the give-up
    } cases[] = {
        {"given up while reading", drip, "InternetReadFileExA"},
        {"given up while waiting for the answer", silent, "HttpSendRequestA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> guard(callsLock);
            calls.clear();
        }
        server_.Serve("/slow", c.reply);
        EXPECT_EQ(Fetch(server_.Url("/slow"), folder_ / "slow.bin"), TransferResult::tooSlow);
        std::lock_guard<std::mutex> guard(callsLock);
        HINTERNET request = nullptr;
        // calls.size() serves as "not found"; the loop sets closed to the first close of the most
        // recently opened request.
        std::size_t closed = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].name == "HttpOpenRequestA") request = calls[i].handle;
            if (calls[i].name == "InternetCloseHandle" && calls[i].handle == request &&
                closed == calls.size())
                closed = i;
        }
        // A found close of that request implies an earlier open entry, so closed is at least 1 and
        // the index below stays inside calls.
        ASSERT_NE(request, nullptr);
        ASSERT_LT(closed, calls.size()) << "the request was never closed";
        // The call under way when it was given up was on that request.
        EXPECT_EQ(calls[closed - 1].name, c.pending);
        EXPECT_EQ(calls[closed - 1].handle, request);
        // Any entry on the request handle after its close would be a WinINet call on a handle
        // already given up.
        for (std::size_t i = closed + 1; i < calls.size(); ++i)
            EXPECT_NE(calls[i].handle, request) << calls[i].name << " after the give-up";
    }
}

TEST_F(Transfer, ABrokenDownloadOfTheUpdateProgramResumes) {
    // body is 2 MiB. changed has the same length but is taken from offset 1000 of a 3 MiB body, so
    // its bytes differ from body.
    const std::string body = Body(2 << 20);
    const std::string changed = Body(3 << 20).substr(1000, 2 << 20);
    // 40 % of 2097152 bytes: 838860 are kept, and the rest, 1258292 bytes, is what the 206 case
    // must receive.
    const std::size_t cut = body.size() * 4 / 10;
    struct Case {
        const char* name;
        test::HttpReply second;  // after the first answer broke off at 40 %
        std::string content;     // of update.exe afterwards
        bool rangeSent;          // whether the second request asked for the rest
        std::string line;        // in the second transfer's debugger line
    } cases[] = {
        {"the server sends the rest", test::OkWithRanges(body, "\"v1\""), body, true,
         ": 206, " + std::to_string(body.size() - cut) + " bytes after " + std::to_string(cut) +
             " kept"},
        {"the file changed in between", test::OkWithRanges(changed, "\"v2\""), changed, true,
         ": 200, " + std::to_string(changed.size()) + " bytes"},
        {"a server without ranges", test::Ok(body), body, true,
         ": 200, " + std::to_string(body.size()) + " bytes"},
    };
    TransferRules resumable;
    resumable.resume = true;
    std::string target = folder_ / "update.exe";
    std::string url = server_.Url("/update.exe");
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(target, kOld));
        test::HttpReply first = test::OkWithRanges(body, "\"v1\"");
        first.cutAfter = cut;
        server_.Serve("/update.exe", first);
        // The first answer breaks off at cut. The target keeps kOld and the received bytes wait in
        // target.part for the next attempt.
        EXPECT_EQ(Fetch(url, target, resumable), TransferResult::cutShort);
        EXPECT_EQ(test::ReadFileBytes(target), kOld);
        EXPECT_EQ(test::ReadFileBytes(target + ".part"), body.substr(0, cut));

        server_.Serve("/update.exe", c.second);
        // Counting requests before the second fetch proves that the ranged request alone ends the
        // transfer, whether the answer is 206 or a whole 200 body.
        std::size_t before = server_.Requests().size();
        EXPECT_EQ(Fetch(url, target, resumable), TransferResult::done);
        std::string content = test::ReadFileBytes(target);
        EXPECT_TRUE(content == c.content) << content.size() << " bytes";
        std::vector<test::HttpRequest> requests = server_.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().range, c.rangeSent ? "bytes=" + std::to_string(cut) + "-" : "");
        // The If-Range carries the validator of the first answer, so a changed file comes back
        // whole instead of as a mismatched rest.
        EXPECT_EQ(requests.back().ifRange, "\"v1\"");
        EXPECT_NE(LineOf(url).find(c.line), std::string::npos) << LineOf(url);
        // After done, neither the partial body nor its info file remains.
        EXPECT_FALSE(test::FileExists(target + ".part"));
        EXPECT_FALSE(test::FileExists(target + ".part.info"));
    }

    // Nothing is kept without a validator, nor of a transfer that may not
    // resume: the next one asks for the whole file.
    test::HttpReply untagged = test::Ok(body);
    untagged.cutAfter = cut;
    server_.Serve("/untagged.exe", untagged);
    EXPECT_EQ(Fetch(server_.Url("/untagged.exe"), target, resumable), TransferResult::cutShort);
    test::HttpReply tagged = test::OkWithRanges(body, "\"v1\"");
    tagged.cutAfter = cut;
    server_.Serve("/news.htm", tagged);
    // The default rules do not allow resuming, so even a tagged answer leaves no .part.
    EXPECT_EQ(Fetch(server_.Url("/news.htm"), folder_ / "news.htm"), TransferResult::cutShort);
    EXPECT_FALSE(test::FileExists(target + ".part"));
    EXPECT_FALSE(test::FileExists(folder_ / "news.htm.part"));
}

TEST_F(Transfer, EncodedBodiesAreStoredAsThePublishersFileWithinItsLimit) {
    std::string ini = "[update]\r\nversion=1.03\r\nfile=http://example.invalid/update.exe\r\n";
    // The 2000 padding lines make the ini large enough that the decoded size differs clearly from
    // the encoded one.
    for (int i = 0; i < 2000; ++i) ini += "; padding line " + std::to_string(i) + "\r\n";
    // Builds a plain 200 answer and adds the Content-Encoding header to its head.
    auto encoded = [](std::string body, const char* encoding) {
        test::HttpReply reply = test::Ok(body);
        reply.head += std::string("Content-Encoding: ") + encoding + "\r\n";
        return reply;
    };
    // As the case names show, 31 gives the gzip form and 15 the deflate form.
    std::string gzip = Compress(ini, 31);
    struct Case {
        const char* name;
        test::HttpReply reply;
        TransferResult result;
        std::string failure;                 // in the debugger line
        // 0xFFFFFFFF, the largest 32-bit value, sets no practical limit on these bodies.
        std::uint32_t largest = 0xFFFFFFFF;  // the largest file the caller takes
    } cases[] = {
        {"gzip", encoded(gzip, "gzip"), TransferResult::done, ""},
        {"deflate", encoded(Compress(ini, 15), "deflate"), TransferResult::done, ""},
        {"br", encoded(gzip, "br"), TransferResult::badEncoding,
         "failed: Content-Encoding br not decoded"},
        {"gzip damaged", encoded(gzip.substr(0, gzip.size() / 2) + std::string(100, 'x'), "gzip"),
         TransferResult::badEncoding, "failed: encoded data"},
        // A small body that decodes into more than the caller takes, and one
        // that announces more, are refused.
        {"gzip larger once decoded", encoded(gzip, "gzip"), TransferResult::tooLarge,
         "failed: larger than " + std::to_string(ini.size() - 1) + " bytes",
         static_cast<std::uint32_t>(ini.size() - 1)},
        {"announced larger", test::Ok(ini), TransferResult::tooLarge,
         "failed: larger than 100 bytes", 100},
    };
    // Every case writes to update.ini, so kOld is rewritten before each one.
    std::string target = folder_ / "update.ini";
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteFileBytes(target, kOld));
        std::string path = std::string("/") + c.name;
        // Each case gets its own path, for example "gzip damaged" becomes "/gzip-damaged", so
        // LineOf finds that case's line.
        for (char& ch : path) ch = ch == ' ' ? '-' : ch;
        server_.Serve(path, c.reply);
        TransferRules rules;
        // The "gzip larger once decoded" case sets largest one byte under the decoded size. The
        // small encoded body passes, and only the decoded length exceeds the limit.
        rules.largest = c.largest;
        EXPECT_EQ(Fetch(server_.Url(path), target, rules), c.result);
        EXPECT_EQ(test::ReadFileBytes(target), c.result == TransferResult::done ? ini : kOld);
        std::string line = LineOf(server_.Url(path));
        if (c.failure.empty()) {
            EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(c.failure), std::string::npos) << line;
        }
    }
}

// The https server of with_test_root.sh: its ports and the folder it serves.
struct TlsServer {
    std::string folder;  // Unix path, as Wine's Z: drive shows it
    int trusted = 0, wrongName = 0, untrusted = 0;
};

TlsServer FindTlsServer() {
    TlsServer server;
    const char* folder = std::getenv("TEST_TLS_FOLDER");
    const char* ports = std::getenv("TEST_TLS_PORTS");
    // With either variable missing, all ports stay 0 and the test stops at its first assertion.
    if (folder == nullptr || ports == nullptr) return server;
    // Z: maps the Unix root under Wine, so the served folder can be written through a Windows
    // path.
    server.folder = std::string("Z:") + folder;
    // Three blank-separated ports, in the order trusted, wrong name, untrusted; any missing from
    // the list stay 0.
    std::istringstream(ports) >> server.trusted >> server.wrongName >> server.untrusted;
    return server;
}

TEST_F(Transfer, EachTransferLeavesOneLineForThePublisher) {
    TlsServer tls = FindTlsServer();
    ASSERT_NE(tls.trusted, 0) << "run through with_test_root.sh";
    // Puts a 6-byte file in the folder the https server serves, so the https cases have a file to
    // request.
    ASSERT_TRUE(test::WriteFileBytes(tls.folder + "\\cm.gif", "GIF89a"));
    server_.Serve("/news.htm", test::Ok("<p>news</p>"));
    server_.Serve("/chunked.htm", test::OkChunked("<p>built per request</p>"));
    std::string target = folder_ / "file";
    std::string https = "https://localhost:";
    // The query asks the trusted https server for a redirect to the loopback http page; the cases
    // expect a 302 from it.
    std::string toHttp = "/cm.gif?redirect=" + server_.Url("/news.htm");
    TransferRules toHttpAllowed;
    toHttpAllowed.httpsToHttpAllowed = true;
    struct Case {
        std::string url;
        TransferRules rules;
        TransferResult result;
        std::string address;  // the line's, when not url
        std::string figures;  // after "download ADDRESS: "
        std::string failure;  // after the time; "" on success
    } cases[] = {
        {server_.Url("/news.htm"), {}, TransferResult::done, "", "200, 11 bytes, ", ""},
        {server_.Url("/missing.htm"),
         {},
         TransferResult::otherStatus,
         "",
         "404, 0 bytes, ",
         " s, failed: 404"},
        {server_.Url("/chunked.htm"),
         {},
         TransferResult::noLength,
         "",
         "200, 0 bytes, ",
         " s, failed: no Content-Length (chunked)"},
        {https + std::to_string(tls.untrusted) + "/cm.gif",
         {},
         TransferResult::cannotOpenUrl,
         "",
         "no answer, 0 bytes, ",
         " s, failed: TLS: certificate chain incomplete or untrusted (12045)"},
        {https + std::to_string(tls.wrongName) + "/cm.gif",
         {},
         TransferResult::cannotOpenUrl,
         "",
         "no answer, 0 bytes, ",
         " s, failed: TLS: certificate for another host name (12038)"},
        {https + std::to_string(tls.trusted) + toHttp,
         {},
         TransferResult::badRedirect,
         "",
         "302, 0 bytes, ",
         " s, failed: redirect from https to http refused"},
        // Where the caller allows it; the line names the address it ended at.
        {https + std::to_string(tls.trusted) + toHttp, toHttpAllowed, TransferResult::done,
         server_.Url("/news.htm"), "200, 11 bytes, ", ""},
    };
    // Every case writes to the same target; only the result and the debugger line are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Fetch(c.url, target, c.rules), c.result);
        std::string address = c.address.empty() ? c.url : c.address;
        std::string line = LineOf(address);
        // rfind with position 0 tests whether the line starts with the prefix, the address
        // followed by the status and byte count.
        EXPECT_EQ(line.rfind("launcher: download " + address + ": " + c.figures, 0), 0u) << line;
        if (c.failure.empty()) {
            EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        } else {
            // Each failure text begins with " s, ", so it also checks that the transfer time
            // stands just before the failure.
            EXPECT_EQ(line.substr(line.size() - c.failure.size()), c.failure) << line;
        }
        // Prints each line so the text the publisher would see shows in the test output.
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace
