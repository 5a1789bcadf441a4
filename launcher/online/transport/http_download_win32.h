#pragma once
// One HTTP transfer through WinINet: the launcher's agent name, a direct
// connection (never a proxy), 5 s timeouts, the page always fetched anew and
// never stored in the system's cache. Redirects are followed here, not by
// WinINet: at most kMaxRedirects of them, never from https to anything else
// unless the caller allows https to http (http_answer.h). The transfer must keep a pace
// (transfer_pace.h) from its first request on, so that no server can hold the launcher for ever:
// the answer's head, also of each redirect, counts no bytes, so the final head must come within the
// pace's window. The transfer ends when the pace fails, also while a WinINet call blocks (see the
// threading rule in the .cpp). The body is written to a temporary file in the target's folder,
// which replaces the target only when the whole announced body has arrived: a failed transfer never
// leaves a partial file or destroys the old one (temporary_file_win32.h); each transfer first
// removes the temporary files that a killed launcher left in that folder.
#include <windows.h>

#include <functional>
#include <string>

#include "online/transport/transfer_pace.h"

enum class TransferResult {
    done,           // the target holds exactly the announced body
    noConnection,   // InternetAttemptConnect failed
    noSession,      // InternetOpenA failed, or the transfer's call thread could not start
    cannotOpenUrl,  // no connection, or no answer within the timeouts
    serverBusy,     // status 503
    otherStatus,    // any status but 200, 503 and a followed redirect, or none
    noLength,  // 200 without a Content-Length that is a decimal number (2147483647 counts as none)
    cannotWrite,  // the temporary file cannot be made, or cannot replace the target
    writeFailed,  // a write into the temporary file failed (a full disk)
    cutShort,     // a read failed, or the body ended before its announced length
    tooSlow,      // the transfer fell below the pace, also while waiting for an answer
    badRedirect,  // one redirect too many, one off https, or one to no http(s) address
};

struct TransferProgress {
    std::function<void(DWORD announced)> started;  // once the length is known
    std::function<void(DWORD written)> received;   // after each block written
};

// Fetches url into path (UTF-16, as the file calls take it). Blocks the
// calling thread until the transfer ends.
TransferResult TransferUrl(const char* userAgent, const char* url, const std::wstring& path,
                           const TransferProgress& progress, const PaceRule& pace = kLauncherPace,
                           bool httpsToHttpAllowed = false);
