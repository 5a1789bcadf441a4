// Threading: TransferUrl runs on its caller's thread, the transfer thread.
// The WinINet calls that may block (sending a request, reading the body) are
// made on a call thread of the transfer's own (CallThread), one step at a
// time, while the transfer thread waits for each step as long as the pace
// allows, counting the body's bytes as they arrive. When the pace no longer
// holds, the transfer thread closes the step's request handle, the documented
// way to end a blocked WinINet call, and gives the step up. Not every WinINet
// ends the call then (Wine's returns only when the connection ends), so the
// call thread holds what its steps write (CallData) and ends by itself once
// its step is over; it makes no further WinINet call in a step that was given
// up. Only the transfer thread opens and closes handles, each once; it gives
// the call thread no step after one it gave up, and uses a closed handle no
// more.
#include "online/transport/http_download_win32.h"

#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "fixed_text.h"
#include "online/transport/http_answer.h"
#include "online/transport/temporary_file_win32.h"

namespace {

constexpr DWORD kTimeoutMs = 5000;
constexpr DWORD kConnectRetries = 2;
// The body is read in blocks of 256 KB, each one step of the call thread: a
// step costs a round between the two threads (about 0.4 ms under Wine, where
// a read takes 8 KB), and the bar moves once per block.
constexpr DWORD kReadBlock = 256 * 1024;
// How often the transfer thread checks the pace while a step runs: how late
// it may end a transfer that fell below it.
constexpr std::chrono::milliseconds kCheckEvery(100);

// What the call thread does for the transfer thread; each step may block.
enum class Step {
    none,
    send,       // HttpSendRequestA: the request, and the answer up to its body
    readBlock,  // the body's next bytes into the block, until it holds size of them
};

// What the transfer thread and the call thread share, under lock.
struct CallData {
    std::mutex lock;
    std::condition_variable changed;
    Step step = Step::none;       // the step to take next
    HINTERNET request = nullptr;  // on this request
    DWORD size = 0;               // the bytes a readBlock step reads
    bool done = false;            // the step is over; result says whether it succeeded
    bool result = false;
    bool givenUp = false;  // the transfer thread gave the step up
    bool stop = false;     // the transfer is over: end once no step runs
    // The bytes of the block read so far. The block is written outside the
    // lock, below count, and read once the step is done; a step that was
    // given up may write it later.
    DWORD count = 0;
    char block[kReadBlock];
};

// On the call thread: reads the body's next data.size bytes into data.block,
// each read taking what has arrived. A read of more returns only once all of
// it has arrived: a server sending a byte now and then would hold it for
// ever, out of the pace's sight. False when the data ends first, a read
// fails or the step was given up. The step's request and size stay as they
// are until it is over.
bool ReadBlock(CallData& data) {
    for (DWORD filled = 0; filled < data.size;) {
        DWORD available = 0, got = 0;
        if (!InternetQueryDataAvailable(data.request, &available, 0, 0) || available == 0 ||
            !InternetReadFile(data.request, data.block + filled,
                              std::min(data.size - filled, available), &got) ||
            got == 0)
            return false;
        filled += got;
        std::lock_guard<std::mutex> guard(data.lock);
        data.count = filled;
        if (data.givenUp) return false;
    }
    return true;
}

// On the call thread.
bool TakeStep(Step step, CallData& data) {
    switch (step) {
        case Step::send:
            return HttpSendRequestA(data.request, nullptr, 0, nullptr, 0) != FALSE;
        case Step::readBlock:
            return ReadBlock(data);
        case Step::none:
            break;
    }
    return false;
}

// The call thread of one transfer (see the threading rule above).
class CallThread {
  public:
    CallThread() = default;
    ~CallThread() {
        if (data_ == nullptr) return;
        {
            std::lock_guard<std::mutex> guard(data_->lock);
            data_->stop = true;
        }
        data_->changed.notify_all();
    }
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    // False when the system cannot start the thread.
    bool Start() {
        try {
            data_ = std::make_shared<CallData>();
            std::thread(Run, data_).detach();
            return true;
        } catch (const std::exception&) {  // no memory or no thread
            data_.reset();
            return false;
        }
    }

    // Takes step on request (a readBlock step reads size bytes) on the call
    // thread, and waits for it while pace holds; the bytes the step reads
    // count for the pace when the wait sees them, at most kCheckEvery late.
    // False when the transfer fell below the pace, before, during or with the
    // step: the step was not taken, is over, or is given up and may still
    // run. Otherwise result says whether the step succeeded.
    bool Take(Step step, HINTERNET request, DWORD size, TransferPace& pace, bool& result) {
        std::unique_lock<std::mutex> guard(data_->lock);
        if (data_->givenUp || !pace.Arrived(0, GetTickCount())) return false;
        data_->step = step;
        data_->request = request;
        data_->size = size;
        data_->done = false;
        data_->count = 0;
        data_->changed.notify_all();
        for (DWORD counted = 0;;) {
            bool done = data_->changed.wait_for(guard, kCheckEvery, [this] { return data_->done; });
            DWORD arrived = data_->count - counted;
            counted = data_->count;
            if (!pace.Arrived(arrived, GetTickCount())) {
                data_->givenUp = !done;
                return false;
            }
            if (done) break;
        }
        result = data_->result;
        return true;
    }
    // The block that the last readBlock step read.
    const char* block() const { return data_->block; }

  private:
    static void Run(std::shared_ptr<CallData> data) {
        std::unique_lock<std::mutex> guard(data->lock);
        for (;;) {
            data->changed.wait(guard, [&] { return data->stop || data->step != Step::none; });
            // A step given up before it began is not taken: its request is closed.
            if (data->step == Step::none || data->givenUp) return;
            Step step = data->step;
            data->step = Step::none;
            guard.unlock();
            bool result = TakeStep(step, *data);
            guard.lock();
            data->result = result;
            data->done = true;
            data->changed.notify_all();
        }
    }

    std::shared_ptr<CallData> data_;
};

class InternetHandle {
  public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) InternetCloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

  private:
    HINTERNET handle_;
};

void SetTimeouts(HINTERNET handle) {
    DWORD receiveTimeout = kTimeoutMs, connectTimeout = kTimeoutMs, retries = kConnectRetries;
    InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof(DWORD));
    InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof(DWORD));
    InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof(DWORD));
}

TransferResult OpenSession(const char* userAgent, HINTERNET& session) {
    session = nullptr;
    if (InternetAttemptConnect(0) != ERROR_SUCCESS) return TransferResult::noConnection;
    session = InternetOpenA(userAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (session == nullptr) return TransferResult::noSession;
    SetTimeouts(session);
    return TransferResult::done;
}

// The parts of an http or https URL that the request needs.
struct UrlParts {
    char host[INTERNET_MAX_HOST_NAME_LENGTH];
    char user[256];
    char password[256];
    char path[1024];  // path, then query
    char query[1024];
    URL_COMPONENTSA components;
};

bool CrackUrl(const char* url, UrlParts& parts) {
    URL_COMPONENTSA& c = parts.components;
    c = URL_COMPONENTSA{};
    c.dwStructSize = sizeof c;
    c.lpszHostName = parts.host;
    c.dwHostNameLength = sizeof parts.host;
    c.lpszUserName = parts.user;
    c.dwUserNameLength = sizeof parts.user;
    c.lpszPassword = parts.password;
    c.dwPasswordLength = sizeof parts.password;
    c.lpszUrlPath = parts.path;
    c.dwUrlPathLength = sizeof parts.path;
    c.lpszExtraInfo = parts.query;
    c.dwExtraInfoLength = sizeof parts.query;
    if (!InternetCrackUrlA(url, 0, 0, &c)) return false;
    if (c.nScheme != INTERNET_SCHEME_HTTP && c.nScheme != INTERNET_SCHEME_HTTPS) return false;
    if (parts.path[0] == '\0') CopyText(parts.path, "/");
    return AppendText(parts.path, parts.query);
}

// One GET request and its connection, both closed when it is destroyed or
// sent again (to follow a redirect).
class Request {
  public:
    Request() = default;
    ~Request() { Close(); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // GET url, always from the server, never into the cache, redirects not
    // followed. The request is made in its steps rather than with
    // InternetOpenUrl so that the timeouts are set on the request itself: not
    // every WinINet passes the session's receive timeout on to the requests
    // it opens, and a silent server would then hold the launcher for ever.
    // cannotOpenUrl when no answer came, tooSlow when none came in time.
    TransferResult Send(HINTERNET session, const char* url, CallThread& calls, TransferPace& pace) {
        Close();
        UrlParts parts;
        if (!CrackUrl(url, parts)) return TransferResult::cannotOpenUrl;
        bool secure = parts.components.nScheme == INTERNET_SCHEME_HTTPS;
        connection_ = InternetConnectA(
            session, parts.host, parts.components.nPort, parts.user[0] ? parts.user : nullptr,
            parts.password[0] ? parts.password : nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        if (connection_ == nullptr) return TransferResult::cannotOpenUrl;
        const char* accept[] = {"*/*", nullptr};
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_NO_AUTO_REDIRECT | (secure ? INTERNET_FLAG_SECURE : 0);
        request_ =
            HttpOpenRequestA(connection_, "GET", parts.path, nullptr, nullptr, accept, flags, 0);
        if (request_ == nullptr) return TransferResult::cannotOpenUrl;
        SetTimeouts(request_);
        bool answered = false;
        if (!Take(calls, Step::send, 0, pace, answered)) return TransferResult::tooSlow;
        return answered ? TransferResult::done : TransferResult::cannotOpenUrl;
    }
    HINTERNET get() const { return request_; }

    // Takes step on this request on the call thread (see CallThread::Take).
    // False when the transfer fell below the pace: the request is then
    // closed, which ends a call under way where WinINet can, and may not be
    // used.
    bool Take(CallThread& calls, Step step, DWORD size, TransferPace& pace, bool& result) {
        if (calls.Take(step, request_, size, pace, result)) return true;
        InternetCloseHandle(request_);
        request_ = nullptr;
        return false;
    }

  private:
    void Close() {
        if (request_ != nullptr) InternetCloseHandle(request_);
        if (connection_ != nullptr) InternetCloseHandle(connection_);
        request_ = connection_ = nullptr;
    }
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
};

bool QueryNumber(HINTERNET request, DWORD query, DWORD& value) {
    DWORD size = sizeof value;
    return HttpQueryInfoA(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
}

// A header's text; false when it is missing or does not fit.
template <std::size_t N>
bool QueryText(HINTERNET request, DWORD query, char (&text)[N]) {
    DWORD size = N;
    return HttpQueryInfoA(request, query, text, &size, nullptr) != FALSE;
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Sends GET url and follows its redirects; request then holds the last
// answer, status its status.
TransferResult Ask(HINTERNET session, const char* url, CallThread& calls, TransferPace& pace,
                   bool httpsToHttpAllowed, Request& request, DWORD& status) {
    char current[INTERNET_MAX_URL_LENGTH + 1];
    if (!CopyText(current, url)) return TransferResult::cannotOpenUrl;
    for (int followed = 0;; ++followed) {
        TransferResult sent = request.Send(session, current, calls, pace);
        if (sent != TransferResult::done) return sent;
        if (!QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, status))
            return TransferResult::otherStatus;
        char location[INTERNET_MAX_URL_LENGTH + 1];
        if (!IsRedirect(status) || !QueryText(request.get(), HTTP_QUERY_LOCATION, location))
            return TransferResult::done;
        // The new address may be relative to the one that answered.
        char next[INTERNET_MAX_URL_LENGTH + 1];
        DWORD size = sizeof next;
        if (!InternetCombineUrlA(current, location, next, &size, 0) ||
            JudgeRedirect(current, next, followed, httpsToHttpAllowed) != Redirect::follow)
            return TransferResult::badRedirect;
        CopyText(current, next);
    }
}

// Reads the body into file; never more than announced bytes, never slower
// than the pace.
TransferResult ReadBody(Request& request, CallThread& calls, TransferPace& pace, DWORD announced,
                        TemporaryFile& file, const TransferProgress& progress) {
    DWORD written = 0;
    while (written < announced) {
        DWORD size = std::min(kReadBlock, announced - written);
        bool read = false;
        if (!request.Take(calls, Step::readBlock, size, pace, read)) return TransferResult::tooSlow;
        if (!read) return TransferResult::cutShort;
        if (!file.Write(std::string_view(calls.block(), size))) return TransferResult::writeFailed;
        written += size;
        if (progress.received) progress.received(written);
    }
    return TransferResult::done;
}

}  // namespace

TransferResult TransferUrl(const char* userAgent, const char* url, const std::wstring& path,
                           const TransferProgress& progress, const PaceRule& pace,
                           bool httpsToHttpAllowed) {
    RemoveStaleTemporaries(path);
    HINTERNET sessionHandle;
    TransferResult opened = OpenSession(userAgent, sessionHandle);
    InternetHandle session(sessionHandle);
    if (opened != TransferResult::done) return opened;

    // The pace holds from the first request on: the answer's head, also of
    // each redirect, counts no bytes, so it must come within the window.
    TransferPace transferPace(pace, GetTickCount());
    CallThread calls;
    if (!calls.Start()) return TransferResult::noSession;
    Request request;  // closed before the session
    DWORD status = 0;
    TransferResult asked =
        Ask(session.get(), url, calls, transferPace, httpsToHttpAllowed, request, status);
    if (asked != TransferResult::done) return asked;
    if (status == 503) return TransferResult::serverBusy;
    if (status != 200) return TransferResult::otherStatus;
    char lengthText[32];
    std::uint32_t announced = 0;
    if (!QueryText(request.get(), HTTP_QUERY_CONTENT_LENGTH, lengthText) ||
        !ParseContentLength(lengthText, announced))
        return TransferResult::noLength;
    if (progress.started) progress.started(announced);

    TemporaryFile file(path);
    if (!file.open()) return TransferResult::cannotWrite;
    TransferResult body = ReadBody(request, calls, transferPace, announced, file, progress);
    if (body != TransferResult::done) return body;
    return file.Replace() ? TransferResult::done : TransferResult::cannotWrite;
}
