#pragma once
// The one line a transfer leaves on the debugger output for the publisher:
// the address it ended at (after redirects), the HTTP status, the body's
// bytes, the time and, when it failed, the reason in words. The player sees
// none of it (base/debug_line_win32.h writes it).
#include <cstdint>
#include <string>

struct TransferReport {
    std::string url;              // the last address asked (932 text, as given)
    std::uint32_t status = 0;     // of the last answer; 0 when none came
    std::uint64_t bytes = 0;      // body bytes received by this transfer
    std::uint64_t resumedAt = 0;  // bytes kept from an earlier transfer, when it resumed
    double seconds = 0;
    std::string failure;  // empty when the file arrived whole
};

// "download URL: 200, 1234 bytes, 0.05 s", with ", failed: REASON" on failure.
std::string FormatTransferLine(const TransferReport& report);

// A WinINet error code in words, the code in brackets, e.g. "TLS: certificate
// chain incomplete or untrusted (12045)"; "WinINet error N" for one not listed.
std::string InternetErrorWords(std::uint32_t code);
