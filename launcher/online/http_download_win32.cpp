#include "http_download_win32.h"

#include <wininet.h>

#include <algorithm>

#include "fixed_text.h"
#include "path_join.h"
#include "system_code_page_win32.h"

namespace {

constexpr DWORD kUnknownLength = 0x7FFFFFFF;
constexpr DWORD kTimeoutMs = 5000;
constexpr DWORD kConnectRetries = 2;
// 64 KB per read: small reads cost a round through WinINet each and made
// large downloads many times slower.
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

// A temporary file beside the target; deleted unless it has replaced the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(const char* target) {
        char folder[MAX_PATH];
        const char* separator = FindLastBackslash(target, IsSystemLeadByte);
        std::size_t length = separator != nullptr ? separator - target + 1 : 0;
        if (length >= sizeof folder) return;
        if (length == 0) {
            CopyText(folder, ".");
        } else {
            lstrcpynA(folder, target, static_cast<int>(length + 1));
        }
        if (GetTempFileNameA(folder, "dl", 0, path_) == 0) return;
        created_ = true;
        file_ = CreateFileA(path_, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~TemporaryFile() {
        Close();
        if (created_) DeleteFileA(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool open() const { return file_ != INVALID_HANDLE_VALUE; }
    bool Write(const char* bytes, DWORD size) {
        DWORD written = 0;
        return WriteFile(file_, bytes, size, &written, nullptr) && written == size;
    }
    bool Replace(const char* target) {
        if (!Close()) return false;
        if (!MoveFileExA(path_, target, MOVEFILE_REPLACE_EXISTING)) return false;
        created_ = false;
        return true;
    }

  private:
    bool Close() {
        if (file_ == INVALID_HANDLE_VALUE) return true;
        bool closed = CloseHandle(file_) != FALSE;
        file_ = INVALID_HANDLE_VALUE;
        return closed;
    }
    char path_[MAX_PATH] = "";
    bool created_ = false;
    HANDLE file_ = INVALID_HANDLE_VALUE;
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

// GET url, always from the server, never from the cache. The request is made
// in its steps rather than with InternetOpenUrl so that the timeouts are set
// on the request itself: not every WinINet passes the session's receive
// timeout on to the requests it opens, and a silent server would then hold
// the launcher for ever.
HINTERNET SendRequest(HINTERNET session, const char* url, HINTERNET& connection) {
    connection = nullptr;
    UrlParts parts;
    if (!CrackUrl(url, parts)) return nullptr;
    bool secure = parts.components.nScheme == INTERNET_SCHEME_HTTPS;
    connection = InternetConnectA(
        session, parts.host, parts.components.nPort, parts.user[0] ? parts.user : nullptr,
        parts.password[0] ? parts.password : nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (connection == nullptr) return nullptr;
    const char* accept[] = {"*/*", nullptr};
    DWORD flags = INTERNET_FLAG_RELOAD | (secure ? INTERNET_FLAG_SECURE : 0);
    HINTERNET request =
        HttpOpenRequestA(connection, "GET", parts.path, nullptr, nullptr, accept, flags, 0);
    if (request == nullptr) return nullptr;
    SetTimeouts(request);
    if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
        InternetCloseHandle(request);
        return nullptr;
    }
    return request;
}

bool QueryNumber(HINTERNET request, DWORD query, DWORD& value) {
    DWORD size = sizeof value;
    return HttpQueryInfoA(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
}

// Reads the body into file; never more than announced bytes.
TransferResult ReadBody(HINTERNET request, DWORD announced, TemporaryFile& file,
                        const TransferProgress& progress) {
    DWORD written = 0;
    while (written < announced) {
        DWORD want = std::min(kReadBlock, announced - written);
        DWORD got = 0;
        if (!InternetReadFile(request, readBlock, want, &got) || got == 0)
            return TransferResult::cutShort;
        if (!file.Write(readBlock, got)) return TransferResult::cannotWrite;
        written += got;
        if (progress.received) progress.received(written);
    }
    return TransferResult::done;
}

}  // namespace

TransferResult TransferUrl(const char* userAgent, const char* url, const char* path,
                           const TransferProgress& progress) {
    HINTERNET sessionHandle;
    TransferResult opened = OpenSession(userAgent, sessionHandle);
    InternetHandle session(sessionHandle);
    if (opened != TransferResult::done) return opened;

    HINTERNET connectionHandle;
    HINTERNET requestHandle = SendRequest(session.get(), url, connectionHandle);
    InternetHandle connection(connectionHandle);  // closed after the request
    InternetHandle request(requestHandle);
    if (request.get() == nullptr) return TransferResult::cannotOpenUrl;
    DWORD status = 0;
    if (!QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE, status))
        return TransferResult::otherStatus;
    if (status == 503) return TransferResult::serverBusy;
    if (status != 200) return TransferResult::otherStatus;
    DWORD announced = kUnknownLength;
    if (!QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH, announced) ||
        announced == kUnknownLength)
        return TransferResult::noLength;
    if (progress.started) progress.started(announced);

    TemporaryFile file(path);
    if (!file.open()) return TransferResult::cannotWrite;
    TransferResult body = ReadBody(request.get(), announced, file, progress);
    if (body != TransferResult::done) return body;
    return file.Replace(path) ? TransferResult::done : TransferResult::cannotWrite;
}
