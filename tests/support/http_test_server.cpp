/*
 * Runs the scripted server. The constructor binds a listening socket on loopback and starts
 * AcceptLoop, which starts one Answer thread per accepted connection. Answer reads the request
 * head and parses the path and headers. Under lock_ it copies the scripted reply for the path (or
 * a 404), records the request and wakes WaitForRequests, then sends the reply as its options say.
 * replies_, requests_, clients_, connections_ and stopping_ are shared under lock_. The destructor
 * sets stopping_ and closes the listener and every client under the lock, then joins the accept
 * thread before the connection threads.
 */
#include "http_test_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace test {

namespace {

// Limit on the request head read before the client is dropped.
constexpr std::size_t kMaxRequest = 64 * 1024;
// send takes an int length, so larger bodies go in blocks of at most this size.
constexpr std::size_t kSendBlock = 256 * 1024;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Port 0 lets the system choose; getsockname then reads the chosen port into port, which is set
// only on success.
SOCKET ListenOnLoopback(int& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(s, SOMAXCONN) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return s;
}

bool SendAll(SOCKET s, const char* data, std::size_t size) {
    // send may take fewer bytes than asked, so the loop advances by what went; an error or zero
    // ends it with false.
    while (size > 0) {
        int block = static_cast<int>(std::min(size, kSendBlock));
        int sent = send(s, data, block, 0);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Sends piece over and over until size bytes went; false once the client left.
// Sends size bytes, bytes at a time, everyMs apart; false once the client left.
bool Drip(SOCKET s, const char* data, std::size_t size, std::size_t bytes, DWORD everyMs) {
    // For example, size 10 and bytes 4 sends bytes 0-3, 4-7 and 8-9, with a pause before each
    // block but the first.
    for (std::size_t at = 0; at < size; at += bytes) {
        if (at > 0) Sleep(everyMs);
        if (!SendAll(s, data + at, std::min(bytes, size - at))) return false;
    }
    return true;
}

// The request head up to its empty line; false when the client left first.
bool ReadRequestHead(SOCKET s, std::string& head) {
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Checked before each read, so the head can grow up to one buffer past the limit before
        // the client is dropped.
        if (head.size() > kMaxRequest) return false;
        int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// The value of the header name (lower case, with its colon) in head; "" without one.
std::string HeaderValue(const std::string& head, const std::string& name) {
    // Lower keeps the length, so an index found in the lower-case copy is valid in head; the
    // leading CR LF keeps the match at a line start and off the request line.
    std::size_t at = Lower(head).find("\r\n" + name);
    if (at == std::string::npos) return "";
    // Skips the spaces after the colon; the value runs to the end of its line.
    std::size_t start = head.find_first_not_of(' ', at + 2 + name.size());
    return head.substr(start, head.find("\r\n", start) - start);
}

HttpRequest ParseRequest(const std::string& head) {
    HttpRequest request;
    // The path lies between the first two spaces of the request line: "GET /a?b HTTP/1.1" gives
    // "/a?b", query included.
    std::size_t pathStart = head.find(' ');
    std::size_t pathEnd = head.find(' ', pathStart + 1);
    if (pathStart != std::string::npos && pathEnd != std::string::npos)
        request.path = head.substr(pathStart + 1, pathEnd - pathStart - 1);
    request.userAgent = HeaderValue(head, "user-agent:");
    request.range = HeaderValue(head, "range:");
    request.ifRange = HeaderValue(head, "if-range:");
    return request;
}

// reply as a file server with ranges answers request.
HttpReply AnswerRange(HttpReply reply, const HttpRequest& request) {
    const std::string kUnit = "bytes=";
    std::size_t size = reply.body.size();
    std::size_t from = 0;
    // Only the open-ended form "bytes=N-" is honoured; an empty range fails the first compare
    // before back() is read. A different If-Range, or an N at or past the end, keeps the full 200
    // reply.
    if (request.range.compare(0, kUnit.size(), kUnit) != 0 || request.range.back() != '-' ||
        (!request.ifRange.empty() && request.ifRange != reply.rangesOfETag) ||
        (from = std::strtoul(request.range.c_str() + kUnit.size(), nullptr, 10)) >= size)
        return reply;
    // The head is replaced whole: with a 10-byte body and "bytes=4-" it announces length 6 and
    // "bytes 4-9/10".
    reply.head = "HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(size - from) +
                 "\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                 std::to_string(size - 1) + "/" + std::to_string(size) +
                 "\r\nETag: " + reply.rangesOfETag + "\r\n";
    reply.body.erase(0, from);
    return reply;
}

struct WinsockUser {
    // Each static instance starts Winsock when first used and cleans up at program exit.
    WinsockUser() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { WSACleanup(); }
};

}  // namespace

HttpReply Ok(const std::string& body) { return OkAnnouncing(std::to_string(body.size()), body); }

HttpReply Status(const char* status) {
    HttpReply reply;
    reply.body = std::string("<html><body>") + status + "</body></html>";
    reply.head = std::string("HTTP/1.1 ") + status +
                 "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                 "\r\nContent-Type: text/html\r\n";
    return reply;
}

HttpReply OkAnnouncing(const std::string& contentLength, const std::string& body) {
    HttpReply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Length: " + contentLength +
                 "\r\nContent-Type: application/octet-stream\r\n";
    reply.body = body;
    return reply;
}

HttpReply OkChunked(const std::string& body) {
    HttpReply reply;
    reply.head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
    char size[16];
    // One chunk with its size in hex: "hello" becomes 5, CR LF, hello, CR LF, then the last chunk
    // 0 CR LF CR LF. An empty body sends only the last chunk, since a zero-size chunk ends the
    // body.
    std::snprintf(size, sizeof size, "%x\r\n", static_cast<unsigned>(body.size()));
    reply.body = body.empty() ? "0\r\n\r\n" : size + body + "\r\n0\r\n\r\n";
    return reply;
}

HttpReply Redirect(const char* status, const std::string& location) {
    HttpReply reply = Status(status);
    reply.head += "Location: " + location + "\r\n";
    return reply;
}

HttpReply OkWithRanges(const std::string& body, const std::string& etag) {
    HttpReply reply = Ok(body);
    reply.head += "Accept-Ranges: bytes\r\nETag: " + etag + "\r\n";
    // A non-empty rangesOfETag makes Answer pass the reply through AnswerRange.
    reply.rangesOfETag = etag;
    return reply;
}

HttpServer::HttpServer() {
    static WinsockUser winsock;
    // On failure port_ stays 0, so listening() is false and no thread starts.
    listener_ = ListenOnLoopback(port_);
    if (listener_ == INVALID_SOCKET) return;
    acceptThread_ = std::thread(&HttpServer::AcceptLoop, this);
}

HttpServer::~HttpServer() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // A socket closed here ends the blocking call of the thread that uses it.
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        for (SOCKET client : clients_) shutdown(client, SD_BOTH);
    }
    // The accept thread is joined first; after it ends nothing adds to connections_, so the list
    // is walked without the lock.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (std::thread& connection : connections_) connection.join();
}

std::string HttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::Serve(const std::string& path, HttpReply reply) {
    std::lock_guard<std::mutex> guard(lock_);
    replies_[path] = std::move(reply);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

bool HttpServer::WaitForRequests(std::size_t count, DWORD timeoutMs) const {
    std::unique_lock<std::mutex> guard(lock_);
    return arrived_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void HttpServer::AcceptLoop() {
    for (;;) {
        SOCKET client = accept(listener_, nullptr, nullptr);
        std::lock_guard<std::mutex> guard(lock_);
        // stopping_ is checked under the lock after accept, so a connection that arrives while the
        // server stops is closed instead of getting a thread.
        if (client == INVALID_SOCKET || stopping_) {
            if (client != INVALID_SOCKET) closesocket(client);
            return;
        }
        clients_.push_back(client);
        connections_.emplace_back(&HttpServer::Answer, this, client);
    }
}

void HttpServer::Answer(SOCKET client) {
    std::string head;
    // The answer for paths with no script; a head that never completes gets no answer at all.
    HttpReply reply = Status("404 Not Found");
    bool asked = ReadRequestHead(client, head);
    if (asked) {
        HttpRequest request = ParseRequest(head);
        std::lock_guard<std::mutex> guard(lock_);
        auto found = replies_.find(request.path);
        // The reply is copied under the lock, so a later Serve does not change an answer in
        // progress.
        if (found != replies_.end()) reply = found->second;
        if (!reply.rangesOfETag.empty()) reply = AnswerRange(reply, request);
        // Only complete heads are recorded.
        requests_.push_back(request);
        arrived_.notify_all();
    }
    if (asked && reply.silent) {
        // Wait for the client to give up (or the server to stop).
        char ignored[256];
        while (recv(client, ignored, sizeof ignored, 0) > 0) {
        }
    } else if (asked) {
        std::string start = reply.head + "Connection: close\r\n\r\n";
        // length honours cutAfter, and pause is what goes before atPause. With a 100-byte body and
        // pauseAfter 40, 40 bytes go, atPause runs, then 60 follow. With dripBytes set and no
        // pause, the whole body drips.
        std::size_t length = std::min(reply.cutAfter, reply.body.size());
        // Sent at once: the body up to the pause, or all of it unless it drips.
        std::size_t pause = reply.pauseAfter != std::string::npos
                                ? std::min(reply.pauseAfter, length)
                            : reply.dripBytes > 0 ? 0
                                                  : length;
        // The per-byte delay is headSpreadMs divided by the head's size in whole milliseconds,
        // e.g. 1000 ms over 80 bytes gives 12 ms.
        bool sent = reply.headSpreadMs > 0
                        ? Drip(client, start.data(), start.size(), 1,
                               reply.headSpreadMs / static_cast<DWORD>(start.size()))
                        : SendAll(client, start.data(), start.size());
        sent = sent && SendAll(client, reply.body.data(), pause);
        // atPause runs on this connection's thread, outside the lock.
        if (sent && reply.atPause) reply.atPause();
        if (sent && reply.dripBytes > 0) {
            sent = Drip(client, reply.body.data() + pause, length - pause, reply.dripBytes,
                        reply.dripMs);
        } else if (sent) {
            SendAll(client, reply.body.data() + pause, length - pause);
        }
        // Half-closing sends the end of the stream while the socket stays open for the drain
        // below.
        shutdown(client, SD_SEND);
        // Let the client read to the end before the socket goes.
        char ignored[256];
        while (recv(client, ignored, sizeof ignored, 0) > 0) {
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    // Removed under the lock before closing, so the destructor never shuts down a socket that is
    // already closed.
    clients_.erase(std::find(clients_.begin(), clients_.end(), client));
    closesocket(client);
}

int UnusedPort() {
    static WinsockUser winsock;
    int port = 0;
    // The socket is closed before returning, so nothing listens on the port that the system chose.
    SOCKET s = ListenOnLoopback(port);
    if (s != INVALID_SOCKET) closesocket(s);
    return port;
}

}  // namespace test
