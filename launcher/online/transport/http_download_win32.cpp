// Threading: one thread of ours. TransferUrl makes every WinINet call of a
// transfer on its caller's thread, in WinINet's asynchronous mode: a call
// that cannot finish at once returns pending, and a thread of WinINet's later
// reports its completion through the status callback (AsyncCall,
// async_call.h). The caller's thread waits for that in slices while the pace
// holds; when it no longer holds, it abandons the call and closes the
// request itself. No other thread of ours touches a handle, and no call is
// made on a request after it was closed.
// WinINet may still report on a closed request until it says that the handle
// is closing (Wine completes a pending call only when the connection ends).
// What it reports into and reads into, the request's RequestContext, lives
// until then: the transfer and the handle each hold a share of it, and the
// status callback releases the handle's share at
// INTERNET_STATUS_HANDLE_CLOSING.
#include "online/transport/http_download_win32.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "base/debug_line_win32.h"
#include "fixed_text.h"
#include "online/transport/async_call.h"
#include "online/transport/content_decoding.h"
#include "online/transport/http_answer.h"
#include "online/transport/part_file_win32.h"
#include "online/transport/temporary_file_win32.h"
#include "online/transport/transfer_report.h"

namespace {

constexpr DWORD kTimeoutMs = 5000;
constexpr DWORD kConnectRetries = 2;
// A read takes what has arrived, up to this much.
constexpr DWORD kReadBlock = 1 << 20;
// How often the pace is checked while a call is pending: how late a
// transfer that fell below it may end.
constexpr std::chrono::milliseconds kCheckEvery(100);

// What WinINet reports into and reads into for one request.
struct RequestContext {
    AsyncCall call;
    INTERNET_BUFFERSA buffers{};
    std::vector<char> block;  // the body's bytes, once the body is read
};
using ContextShare = std::shared_ptr<RequestContext>;

// Runs on WinINet's threads, and on ours within a call. The request's
// context value is the handle's share of its RequestContext; the session and
// connection have none.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD) {
    auto* share = reinterpret_cast<ContextShare*>(context);
    if (share == nullptr) return;
    if (status == INTERNET_STATUS_REQUEST_COMPLETE && info != nullptr) {
        const auto* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
        (*share)->call.Complete({result->dwResult, result->dwError});
    } else if (status == INTERNET_STATUS_HANDLE_CLOSING) {
        delete share;
    }
}

// Why a transfer failed, in words for the publisher's debugger line.
struct Failure {
    TransferResult result;
    std::string words;
};

class InternetHandle {
  public:
    InternetHandle(const WinInetApi& api, HINTERNET handle) : api_(api), handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) api_.closeHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

  private:
    const WinInetApi& api_;
    HINTERNET handle_;
};

void SetTimeouts(const WinInetApi& api, HINTERNET handle) {
    DWORD receiveTimeout = kTimeoutMs, connectTimeout = kTimeoutMs, retries = kConnectRetries;
    api.setOption(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof(DWORD));
    api.setOption(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof(DWORD));
    api.setOption(handle, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof(DWORD));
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

// Asked while a call waits, about every kCheckEvery: may it go on waiting?
using OnTime = std::function<bool()>;

enum class Outcome {
    done,     // the call finished at once
    arrived,  // the call was pending and has completed: a read is to be made again
    failed,   // error says why
    late,     // the pace failed first: the request is closed
};

// One GET request and its connection, both closed when it is destroyed or
// sent again (to follow a redirect).
class Request {
  public:
    explicit Request(const WinInetApi& api) : api_(api) {}
    ~Request() { Close(); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // GET url with the extra headers, always from the server, never into the
    // cache, redirects not followed, timeouts set on the request itself (not
    // every WinINet passes the session's on to the requests it opens).
    Outcome Send(HINTERNET session, const char* url, const std::string& headers,
                 const OnTime& onTime, DWORD& error) {
        Close();
        error = 0;
        UrlParts parts;
        if (!CrackUrl(url, parts)) return Outcome::failed;
        bool secure = parts.components.nScheme == INTERNET_SCHEME_HTTPS;
        connection_ = api_.connect(
            session, parts.host, parts.components.nPort, parts.user[0] ? parts.user : nullptr,
            parts.password[0] ? parts.password : nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        if (connection_ == nullptr) return Failed(error);
        context_ = std::make_shared<RequestContext>();
        handleShare_ = new ContextShare(context_);
        const char* accept[] = {"*/*", nullptr};
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_NO_AUTO_REDIRECT | (secure ? INTERNET_FLAG_SECURE : 0);
        request_ = api_.openRequest(connection_, "GET", parts.path, nullptr, nullptr, accept, flags,
                                    reinterpret_cast<DWORD_PTR>(handleShare_));
        if (request_ == nullptr) {
            delete handleShare_;
            handleShare_ = nullptr;
            return Failed(error);
        }
        SetTimeouts(api_, request_);
        if (!headers.empty() &&
            !api_.addRequestHeaders(request_, headers.c_str(), static_cast<DWORD>(-1),
                                    HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE))
            return Failed(error);
        return Run([&] { return api_.sendRequest(request_, nullptr, 0, nullptr, 0); }, onTime,
                   error);
    }

    HINTERNET get() const { return request_; }

    // Reads what has arrived of the body, up to size bytes, into block().
    // done with read 0 at the end of the body; arrived when WinINet had
    // nothing yet and now has: read again.
    Outcome Read(DWORD size, const OnTime& onTime, DWORD& read, DWORD& error) {
        RequestContext& context = *context_;
        if (context.block.size() < size) context.block.resize(size);
        context.buffers = INTERNET_BUFFERSA{};
        context.buffers.dwStructSize = sizeof context.buffers;
        context.buffers.lpvBuffer = context.block.data();
        context.buffers.dwBufferLength = size;
        Outcome outcome = Run(
            [&] {
                return api_.readFileEx(request_, &context.buffers, IRF_NO_WAIT,
                                       reinterpret_cast<DWORD_PTR>(handleShare_));
            },
            onTime, error);
        read = outcome == Outcome::done ? context.buffers.dwBufferLength : 0;
        return outcome;
    }
    const char* block() const { return context_->block.data(); }

  private:
    Outcome Failed(DWORD& error) {
        error = GetLastError();
        return Outcome::failed;
    }

    // Issues one call on the request and, when it is pending, waits for it
    // while onTime allows. A call given up is abandoned and the request
    // closed here, on the thread that made it.
    template <typename Call>
    Outcome Run(Call issue, const OnTime& onTime, DWORD& error) {
        AsyncCall& call = context_->call;
        if (!call.Begin()) return Outcome::failed;
        if (issue()) {
            call.Settle();
            return Outcome::done;
        }
        error = GetLastError();
        if (error != ERROR_IO_PENDING) {
            call.Settle();
            return Outcome::failed;
        }
        error = 0;
        if (AwaitCall(call, onTime, kCheckEvery) == Awaited::late) {
            Close();
            return Outcome::late;
        }
        CallResult result = call.Take();
        if (result.result == 0) {
            error = result.error;
            return Outcome::failed;
        }
        return Outcome::arrived;
    }

    void Close() {
        if (request_ != nullptr) api_.closeHandle(request_);
        if (connection_ != nullptr) api_.closeHandle(connection_);
        request_ = connection_ = nullptr;
        handleShare_ = nullptr;  // WinINet's now, until it says the handle is closing
        context_.reset();
    }

    const WinInetApi& api_;
    HINTERNET connection_ = nullptr;
    HINTERNET request_ = nullptr;
    ContextShare context_;  // the transfer's share
    // The handle's share, the request's context value: the same value goes
    // with every call, since WinINet may report a call with either.
    ContextShare* handleShare_ = nullptr;
};

bool QueryNumber(const WinInetApi& api, HINTERNET request, DWORD query, DWORD& value) {
    DWORD size = sizeof value;
    return api.queryInfo(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
}

// A header's text; empty when it is missing or does not fit.
std::string QueryText(const WinInetApi& api, HINTERNET request, DWORD query) {
    char text[1024];
    DWORD size = sizeof text;
    if (!api.queryInfo(request, query, text, &size, nullptr)) return "";
    return std::string(text, size);
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The failure of a call that got no answer.
Failure NoAnswer(Outcome outcome, DWORD error, const PaceRule& pace) {
    if (outcome == Outcome::late) {
        return {TransferResult::tooSlow,
                "no answer within " + std::to_string(pace.windowMs / 1000) + " s"};
    }
    return {TransferResult::cannotOpenUrl,
            error == 0 ? std::string("cannot open the address") : InternetErrorWords(error)};
}

// What a transfer is after, and what it found so far.
struct Job {
    const WinInetApi& api;
    const TransferRules& rules;
    const PaceRule& paceRule;
    TransferPace& pace;
    TransferReport& report;

    // While waiting: whether the pace still holds.
    bool OnTime() { return pace.Arrived(0, GetTickCount()); }
};

// Sends GET url with headers and follows its redirects; request then holds
// the last answer, and the report its address and status.
bool Ask(Job& job, HINTERNET session, const char* url, const std::string& headers, Request& request,
         Failure& failure) {
    char current[INTERNET_MAX_URL_LENGTH + 1];
    if (!CopyText(current, url)) {
        failure = {TransferResult::cannotOpenUrl, "address too long"};
        return false;
    }
    for (int followed = 0;; ++followed) {
        job.report.url = current;
        DWORD error = 0;
        Outcome sent = request.Send(
            session, current, headers, [&] { return job.OnTime(); }, error);
        if (sent == Outcome::failed || sent == Outcome::late) {
            failure = NoAnswer(sent, error, job.paceRule);
            return false;
        }
        DWORD status = 0;
        if (!QueryNumber(job.api, request.get(), HTTP_QUERY_STATUS_CODE, status)) {
            failure = {TransferResult::otherStatus, "no status"};
            return false;
        }
        job.report.status = status;
        std::string location = QueryText(job.api, request.get(), HTTP_QUERY_LOCATION);
        if (!IsRedirect(status) || location.empty()) return true;
        // The new address may be relative to the one that answered.
        char next[INTERNET_MAX_URL_LENGTH + 1];
        DWORD size = sizeof next;
        if (!InternetCombineUrlA(current, location.c_str(), next, &size, 0)) {
            failure = {TransferResult::badRedirect, "redirect to an address that does not read"};
            return false;
        }
        switch (JudgeRedirect(current, next, followed, job.rules.httpsToHttpAllowed)) {
            case Redirect::follow:
                break;
            case Redirect::tooMany:
                failure = {TransferResult::badRedirect,
                           "more than " + std::to_string(kMaxRedirects) + " redirects"};
                return false;
            case Redirect::downgrade:
                failure = {TransferResult::badRedirect, "redirect from https to http refused"};
                return false;
            case Redirect::notHttp:
                failure = {TransferResult::badRedirect,
                           std::string("redirect to no http(s) address: ") + next};
                return false;
        }
        CopyText(current, next);
    }
}

// The announced length of the body; false with the reason when there is none.
bool AnnouncedLength(const WinInetApi& api, HINTERNET request, std::uint32_t& announced,
                     Failure& failure) {
    std::string length = QueryText(api, request, HTTP_QUERY_CONTENT_LENGTH);
    if (ParseContentLength(length, announced)) return true;
    std::string coding = QueryText(api, request, HTTP_QUERY_TRANSFER_ENCODING);
    failure.result = TransferResult::noLength;
    failure.words = !length.empty()   ? "Content-Length not a length: " + length
                    : !coding.empty() ? "no Content-Length (" + coding + ")"
                                      : "no Content-Length";
    return false;
}

// Reads the announced bytes of the body into decoder, never more, never
// slower than the pace; received counts them as they arrive (after offset
// bytes kept from before, for the progress).
bool ReadBody(Job& job, Request& request, std::uint32_t announced, std::uint32_t offset,
              ContentDecoder& decoder, const TransferProgress& progress, std::uint32_t& received,
              Failure& failure) {
    // While the body is awaited the bar may catch up with what arrived.
    OnTime onTime = [&] {
        if (progress.waiting) progress.waiting();
        return job.OnTime();
    };
    while (received < announced) {
        DWORD read = 0, error = 0;
        Outcome outcome =
            request.Read(std::min<DWORD>(kReadBlock, announced - received), onTime, read, error);
        if (outcome == Outcome::arrived) continue;
        if (outcome == Outcome::late) {
            failure = {TransferResult::tooSlow,
                       "under " + std::to_string(job.paceRule.minBytes) + " bytes in " +
                           std::to_string(job.paceRule.windowMs / 1000) + " s"};
            return false;
        }
        if (outcome == Outcome::failed || read == 0) {
            failure = {TransferResult::cutShort,
                       "body ended at " + std::to_string(received) + " of " +
                           std::to_string(announced) + " bytes" +
                           (error != 0 ? " (" + InternetErrorWords(error) + ")" : "")};
            return false;
        }
        received += read;
        job.report.bytes = received;
        if (!job.pace.Arrived(read, GetTickCount())) {
            failure = {TransferResult::tooSlow, "below the pace"};
            return false;
        }
        switch (decoder.Add(std::string_view(request.block(), read))) {
            case ContentDecoder::Status::ok:
                break;
            case ContentDecoder::Status::damaged:
                failure = {TransferResult::badEncoding, "encoded data damaged"};
                return false;
            case ContentDecoder::Status::sinkFailed:
                failure = {TransferResult::writeFailed,
                           "cannot write the file (error " + std::to_string(GetLastError()) + ")"};
                return false;
        }
        if (progress.received) progress.received(offset + received);
    }
    if (!decoder.Finished()) {
        failure = {TransferResult::badEncoding, "encoded data ends early"};
        return false;
    }
    return true;
}

// Where the body goes: a temporary file, made once the answer is known, or
// the part of a resumable download.
class BodyFile {
  public:
    BodyFile(const std::wstring& path, bool resumable) : path_(path) {
        if (resumable) part_ = std::make_unique<PartFile>(path);
    }
    PartFile* part() { return part_.get(); }
    // Opens it for the body (a part: at its end to go on, or emptied).
    bool Open(bool append) {
        if (part_) return part_->Open(append);
        temporary_ = std::make_unique<TemporaryFile>(path_);
        return temporary_->open();
    }
    bool Write(std::string_view bytes) {
        return part_ ? part_->Write(bytes) : temporary_->Write(bytes);
    }
    bool Replace() { return part_ ? part_->Replace() : temporary_->Replace(); }

  private:
    const std::wstring& path_;
    std::unique_ptr<PartFile> part_;
    std::unique_ptr<TemporaryFile> temporary_;
};

// The transfer after the session is open.
Failure Fetch(Job& job, HINTERNET session, const char* url, const std::wstring& path,
              const TransferProgress& progress) {
    BodyFile file(path, job.rules.resume);
    ResumeRecord kept;
    std::uint32_t have = file.part() ? file.part()->Kept(url, kept) : 0;
    Request request(job.api);
    Failure failure{TransferResult::done, ""};
    if (!Ask(job, session, url, have > 0 ? RangeHeaders(have, kept.validator) : "", request,
             failure))
        return failure;
    DWORD status = job.report.status;
    if (status == 503) return {TransferResult::serverBusy, "503"};
    // The server cannot give the rest of what is kept: the next time starts anew.
    if (have > 0 && status == 416) file.part()->Discard();
    bool resumed = have > 0 && status == 206;
    if (status != 200 && !resumed) return {TransferResult::otherStatus, std::to_string(status)};
    std::uint32_t announced = 0;
    if (!AnnouncedLength(job.api, request.get(), announced, failure)) return failure;
    const Failure tooLarge{TransferResult::tooLarge,
                           "larger than " + std::to_string(job.rules.largest) + " bytes"};
    if (announced > job.rules.largest) return tooLarge;
    std::string encodingName = QueryText(job.api, request.get(), HTTP_QUERY_CONTENT_ENCODING);
    ContentEncoding encoding = ParseContentEncoding(encodingName);
    if (encoding == ContentEncoding::unknown)
        return {TransferResult::badEncoding, "Content-Encoding " + encodingName + " not decoded"};
    std::uint32_t total = announced;
    if (resumed) {
        // The rest, as it was asked for: exactly where the part ends, of the
        // same length, with no encoding of its own.
        std::string range = QueryText(job.api, request.get(), HTTP_QUERY_CONTENT_RANGE);
        if (!ContinuesAfter(range, have, kept.total) || announced != kept.total - have ||
            encoding != ContentEncoding::identity) {
            file.part()->Discard();  // what is kept fits no longer
            return {TransferResult::otherStatus, "206 that does not continue the part: " + range};
        }
        total = kept.total;
        job.report.resumedAt = have;
    }
    if (progress.started) progress.started(total);
    if (!file.Open(resumed)) return {TransferResult::cannotWrite, "cannot create the file"};
    std::string validator =
        resumed ? kept.validator
                : ChooseValidator(QueryText(job.api, request.get(), HTTP_QUERY_ETAG),
                                  QueryText(job.api, request.get(), HTTP_QUERY_LAST_MODIFIED));
    // A small encoded body may decode into a large one.
    std::uint64_t stored = resumed ? have : 0;
    ContentDecoder decoder(encoding, [&](std::string_view bytes) {
        stored += bytes.size();
        return stored <= job.rules.largest && file.Write(bytes);
    });
    std::uint32_t received = 0;
    if (!ReadBody(job, request, announced, resumed ? have : 0, decoder, progress, received,
                  failure)) {
        if (stored > job.rules.largest) return tooLarge;
        // A body that broke off may resume where the server can say which
        // file it was, and only as it was sent.
        bool broken =
            failure.result == TransferResult::cutShort || failure.result == TransferResult::tooSlow;
        if (file.part() && broken && encoding == ContentEncoding::identity && !validator.empty() &&
            (resumed ? have : 0) + received > 0)
            file.part()->Keep({url, validator, total});
        return failure;
    }
    if (!file.Replace()) return {TransferResult::cannotWrite, "cannot replace the target"};
    return {TransferResult::done, ""};
}

Failure Transfer(Job& job, const char* userAgent, const char* url, const std::wstring& path,
                 const TransferProgress& progress) {
    RemoveStaleTemporaries(path);
    if (job.api.attemptConnect(0) != ERROR_SUCCESS)
        return {TransferResult::noConnection, "InternetAttemptConnect failed"};
    InternetHandle session(job.api, job.api.open(userAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr,
                                                 nullptr, INTERNET_FLAG_ASYNC));
    if (session.get() == nullptr)
        return {TransferResult::noSession,
                "InternetOpen failed (" + std::to_string(GetLastError()) + ")"};
    SetTimeouts(job.api, session.get());
    if (job.api.setStatusCallback(session.get(), OnStatus) == INTERNET_INVALID_STATUS_CALLBACK)
        return {TransferResult::noSession, "no status callback"};
    return Fetch(job, session.get(), url, path, progress);
}

}  // namespace

TransferResult TransferUrl(const char* userAgent, const char* url, const std::wstring& path,
                           const TransferProgress& progress, const PaceRule& pace,
                           const TransferRules& rules, const WinInetApi& api) {
    DWORD start = GetTickCount();
    // The pace holds from the first request on: the answer's head, also of
    // each redirect, counts no bytes, so it must come within the window.
    TransferPace transferPace(pace, start);
    TransferReport report;
    report.url = url;
    Job job{api, rules, pace, transferPace, report};
    Failure failure = Transfer(job, userAgent, url, path, progress);
    report.seconds = (GetTickCount() - start) / 1000.0;
    report.failure = failure.words;
    WriteDebugLineOf932(FormatTransferLine(report));
    return failure.result;
}
