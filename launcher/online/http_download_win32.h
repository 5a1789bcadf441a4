#pragma once
// One HTTP transfer through WinINet: the launcher's agent name, a direct
// connection (never a proxy), 5 s timeouts, the page always fetched anew.
// The body is written to a temporary file in the target's folder, which
// replaces the target only when the whole announced body has arrived: a
// failed transfer never leaves a partial file or destroys the old one.
#include <windows.h>

#include <functional>

enum class TransferResult {
    done,           // the target holds exactly the announced body
    noConnection,   // InternetAttemptConnect failed
    noSession,      // InternetOpenA failed
    cannotOpenUrl,  // no connection, or no answer within the timeouts
    serverBusy,     // status 503
    otherStatus,    // any status but 200 and 503, or none
    noLength,       // 200 without a Content-Length (0x7FFFFFFF counts as none)
    cannotWrite,    // the temporary file cannot be made or written, or cannot replace the target
    cutShort,       // a read failed, or the body ended before its announced length
};

struct TransferProgress {
    std::function<void(DWORD announced)> started;  // once the length is known
    std::function<void(DWORD written)> received;   // after each block written
};

// Fetches url into path. Blocks the calling thread until the transfer ends.
// Not re-entrant: one transfer at a time (its read block is process-wide).
TransferResult TransferUrl(const char* userAgent, const char* url, const char* path,
                           const TransferProgress& progress);
