#pragma once
// One HTTP transfer through WinINet: the launcher's agent name, a direct
// connection (never a proxy), 5 s timeouts, the page always fetched anew and
// never stored in the system's cache. Redirects are followed here, not by
// WinINet: at most kMaxRedirects of them, never from https to http unless
// the caller allows it (http_answer.h). The transfer must keep a pace
// (transfer_pace.h) from its first request on, so that no server can hold
// the launcher for ever: the answer's head, also of each redirect, counts no
// bytes, so the final head must come within the pace's window. The transfer
// ends when the pace fails, also while WinINet waits for the network (see the
// threading rule in the .cpp).
// A body that a server sent with Content-Encoding gzip or deflate is stored
// decoded (content_decoding.h); Content-Length counts its encoded bytes.
// The body is written to a temporary file in the target's folder, which
// replaces the target only when the whole announced body has arrived: a
// failed transfer never leaves a partial file or destroys the old one
// (temporary_file_win32.h); each transfer first removes the temporary files
// that a killed launcher left in that folder. A resumable transfer keeps
// what arrived of a broken body instead, and asks only for the rest the next
// time (part_file_win32.h).
// Each transfer leaves one line on the debugger output (transfer_report.h).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "online/transport/transfer_pace.h"
#include "online/transport/wininet_api_win32.h"

enum class TransferResult {
    done,           // the target holds exactly the announced body, decoded
    noConnection,   // InternetAttemptConnect failed
    noSession,      // InternetOpenA failed
    cannotOpenUrl,  // no connection, or no answer within the timeouts
    serverBusy,     // status 503
    otherStatus,    // any status but 200, 503 and a followed redirect, or none
    noLength,  // 200 without a Content-Length that is a decimal number (2147483647 counts as none)
    cannotWrite,  // the temporary file cannot be made, or cannot replace the target
    writeFailed,  // a write into the temporary file failed (a full disk)
    cutShort,     // a read failed, or the body ended before its announced length
    tooSlow,      // the transfer fell below the pace, also while waiting for an answer
    badRedirect,  // one redirect too many, one off https, or one to no http(s) address
    badEncoding,  // a Content-Encoding that cannot be decoded, or encoded data that is damaged
    tooLarge,     // the file, as announced or once decoded, is larger than the caller takes
};

struct TransferProgress {
    std::function<void(DWORD announced)> started;  // once the length is known
    std::function<void(DWORD written)> received;   // after each read, with all bytes so far
    std::function<void()> waiting;                 // about every 100 ms while the body is awaited
};

// How one transfer may go, beside its pace.
struct TransferRules {
    // What arrived of a body that broke off is kept, and the next transfer of
    // the same address asks for the rest (for the update program).
    bool resume = false;
    // A redirect from https to http may be followed (a file whose proof does
    // not rest on the channel).
    bool httpsToHttpAllowed = false;
    // The largest file the caller takes, in bytes: a larger one is refused
    // before its body is read when its Content-Length says so, else as soon
    // as its decoded bytes pass it.
    std::uint32_t largest = 0xFFFFFFFF;
};

// Fetches url into path (UTF-16, as the file calls take it). Blocks the
// calling thread until the transfer ends.
TransferResult TransferUrl(const char* userAgent, const char* url, const std::wstring& path,
                           const TransferProgress& progress, const PaceRule& pace = kLauncherPace,
                           const TransferRules& rules = {},
                           const WinInetApi& api = SystemWinInet());
