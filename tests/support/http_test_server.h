#pragma once
// A small scripted HTTP server for the tests of the launcher's downloads: it
// listens on 127.0.0.1 on a port the system chooses, answers each path as the
// test scripted it (404 for any other path) and records each request's path
// and User-Agent. Each connection is served on a thread of its own and closed
// after one answer.
//
// Threading: Serve, Requests and WaitForRequests may be called from any
// thread; the answers are read under the server's lock when a request
// arrives, and a pause hook runs on the connection's thread.
#include <winsock2.h>
#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct HttpReply {
    std::string head;  // status line and header lines, each ending in CR LF
    std::string body;
    // Only this many body bytes are sent, then the connection is closed.
    std::size_t cutAfter = std::string::npos;
    // The request is read and never answered: the connection stays open
    // until the client gives up or the server stops.
    bool silent = false;
    // After pauseAfter body bytes, atPause runs; the rest follows when it returns.
    std::size_t pauseAfter = std::string::npos;
    std::function<void()> atPause;
    // When not 0, the body goes dripBytes at a time, dripMs apart, until the
    // client leaves.
    std::size_t dripBytes = 0;
    DWORD dripMs = 0;
    // When not 0, the head goes a byte at a time, spread over this long, until
    // the client leaves; the body follows as set above.
    DWORD headSpreadMs = 0;
    // When set, a request for "Range: bytes=N-" whose If-Range (if any) names
    // this ETag gets 206 with the body from N, its Content-Range and the
    // ETag; any other request the whole body with the ETag (see OkWithRanges).
    std::string rangesOfETag;
};

// 200 with a Content-Length of the body's size.
HttpReply Ok(const std::string& body);
// Status line "HTTP/1.1 <status>" (e.g. "404 Not Found"), a short body.
HttpReply Status(const char* status);
// 200 with the given Content-Length header value, whatever the body's size.
HttpReply OkAnnouncing(const std::string& contentLength, const std::string& body);
// 200 in chunked transfer encoding, no Content-Length.
HttpReply OkChunked(const std::string& body);
// A redirect: status (e.g. "302 Found") with the given Location header.
HttpReply Redirect(const char* status, const std::string& location);
// 200 with ETag etag, answering a request for the rest with 206, as a file
// server does.
HttpReply OkWithRanges(const std::string& body, const std::string& etag);

struct HttpRequest {
    std::string path;
    std::string userAgent;
    std::string range;    // the Range header's value, if any
    std::string ifRange;  // the If-Range header's value, if any
};

class HttpServer {
  public:
    HttpServer();
    ~HttpServer();  // closes every connection and waits for its thread
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool listening() const { return port_ != 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;

    void Serve(const std::string& path, HttpReply reply);
    std::vector<HttpRequest> Requests() const;
    // True once at least count requests have arrived within timeoutMs.
    bool WaitForRequests(std::size_t count, DWORD timeoutMs) const;

  private:
    void AcceptLoop();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex lock_;
    mutable std::condition_variable arrived_;
    std::map<std::string, HttpReply> replies_;
    std::vector<HttpRequest> requests_;
    std::vector<SOCKET> clients_;
    std::vector<std::thread> connections_;
    bool stopping_ = false;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
int UnusedPort();

}  // namespace test
