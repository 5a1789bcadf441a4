#include "online/http_download_win32.h"

#include <wininet.h>

#include <algorithm>

#include "fixed_text.h"
#include "online/http_answer.h"
#include "online/temporary_file_win32.h"

namespace {

constexpr DWORD kTimeoutMs = 5000;
constexpr DWORD kConnectRetries = 2;
// Each read takes what has arrived (ReadArrived), up to 64 KB: small reads
// cost a round through WinINet each.
constexpr DWORD kReadBlock = 64 * 1024;
char readBlock[kReadBlock];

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
    // False when no answer came.
    bool Send(HINTERNET session, const char* url) {
        Close();
        UrlParts parts;
        if (!CrackUrl(url, parts)) return false;
        bool secure = parts.components.nScheme == INTERNET_SCHEME_HTTPS;
        connection_ = InternetConnectA(
            session, parts.host, parts.components.nPort, parts.user[0] ? parts.user : nullptr,
            parts.password[0] ? parts.password : nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        if (connection_ == nullptr) return false;
        const char* accept[] = {"*/*", nullptr};
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_NO_AUTO_REDIRECT | (secure ? INTERNET_FLAG_SECURE : 0);
        request_ =
            HttpOpenRequestA(connection_, "GET", parts.path, nullptr, nullptr, accept, flags, 0);
        if (request_ == nullptr) return false;
        SetTimeouts(request_);
        return HttpSendRequestA(request_, nullptr, 0, nullptr, 0) != FALSE;
    }
    HINTERNET get() const { return request_; }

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
TransferResult Ask(HINTERNET session, const char* url, Request& request, DWORD& status) {
    char current[INTERNET_MAX_URL_LENGTH + 1];
    if (!CopyText(current, url)) return TransferResult::cannotOpenUrl;
    for (int followed = 0;; ++followed) {
        if (!request.Send(session, current)) return TransferResult::cannotOpenUrl;
        if (!QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, status))
            return TransferResult::otherStatus;
        char location[INTERNET_MAX_URL_LENGTH + 1];
        if (!IsRedirect(status) || !QueryText(request.get(), HTTP_QUERY_LOCATION, location))
            return TransferResult::done;
        // The new address may be relative to the one that answered.
        char next[INTERNET_MAX_URL_LENGTH + 1];
        DWORD size = sizeof next;
        if (!InternetCombineUrlA(current, location, next, &size, 0) ||
            JudgeRedirect(current, next, followed) != Redirect::follow)
            return TransferResult::badRedirect;
        CopyText(current, next);
    }
}

// Waits for the next bytes of the body and reads what has arrived, up to
// size bytes, into readBlock. A read of more returns only once all of it has
// arrived: a server sending a byte now and then would hold it for ever, out
// of the pace's sight. False at the end of the data or on a failed read.
bool ReadArrived(HINTERNET request, DWORD size, DWORD& got) {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0) || available == 0) return false;
    return InternetReadFile(request, readBlock, std::min(size, available), &got) && got > 0;
}

// Reads the body into file; never more than announced bytes, never slower
// than the pace.
TransferResult ReadBody(HINTERNET request, DWORD announced, const PaceRule& rule,
                        TemporaryFile& file, const TransferProgress& progress) {
    TransferPace pace(rule, GetTickCount());
    DWORD written = 0;
    while (written < announced) {
        DWORD got = 0;
        if (!ReadArrived(request, std::min(kReadBlock, announced - written), got))
            return TransferResult::cutShort;
        if (!pace.Arrived(got, GetTickCount())) return TransferResult::tooSlow;
        if (!file.Write(std::string_view(readBlock, got))) return TransferResult::writeFailed;
        written += got;
        if (progress.received) progress.received(written);
    }
    return TransferResult::done;
}

}  // namespace

TransferResult TransferUrl(const char* userAgent, const char* url, const std::wstring& path,
                           const TransferProgress& progress, const PaceRule& pace) {
    RemoveStaleTemporaries(path);
    HINTERNET sessionHandle;
    TransferResult opened = OpenSession(userAgent, sessionHandle);
    InternetHandle session(sessionHandle);
    if (opened != TransferResult::done) return opened;

    Request request;  // closed before the session
    DWORD status = 0;
    TransferResult asked = Ask(session.get(), url, request, status);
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
    TransferResult body = ReadBody(request.get(), announced, pace, file, progress);
    if (body != TransferResult::done) return body;
    return file.Replace(path) ? TransferResult::done : TransferResult::cannotWrite;
}
