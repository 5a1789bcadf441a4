/*
 * Turns a finished transfer into its one debug line, and a WinINet error code into words. The
 * line's figures go through snprintf into a fixed buffer. There are two forms, one of which names
 * the kept bytes when the transfer resumed. The address and any failure reason are joined around
 * them. The error lookup scans a short table and falls back to the bare number.
 */
#include "online/transport/transfer_report.h"

#include <cstdio>

namespace {

struct ErrorWords {
    std::uint32_t code;
    const char* words;
};

// The errors a publisher's server or network most often causes.
constexpr ErrorWords kInternetErrors[] = {
    {12002, "timed out"},
    {12007, "host name not resolved"},
    {12029, "cannot connect"},
    {12030, "connection ended"},
    {12031, "connection reset"},
    {12037, "TLS: certificate expired or not yet valid"},
    {12038, "TLS: certificate for another host name"},
    {12044, "TLS: the server asks for a client certificate"},
    {12045, "TLS: certificate chain incomplete or untrusted"},
    {12057, "TLS: certificate revocation not checked"},
    {12152, "invalid answer from the server"},
    {12157, "TLS: no protocol version or cipher in common"},
    {12169, "TLS: certificate invalid"},
    {12170, "TLS: certificate revoked"},
};

}  // namespace

std::string FormatTransferLine(const TransferReport& report) {
    char figures[160];
    // A status of 0 means that no answer came, so it is written in words rather than as a number.
    std::string status = report.status == 0 ? "no answer" : std::to_string(report.status);
    if (report.resumedAt > 0) {
        // For example, status 206 with 5000 bytes after 10000 kept in 1.5 seconds gives "206, 5000
        // bytes after 10000 kept, 1.500 s".
        std::snprintf(figures, sizeof figures, "%s, %llu bytes after %llu kept, %.3f s",
                      status.c_str(), static_cast<unsigned long long>(report.bytes),
                      static_cast<unsigned long long>(report.resumedAt), report.seconds);
    } else {
        std::snprintf(figures, sizeof figures, "%s, %llu bytes, %.3f s", status.c_str(),
                      static_cast<unsigned long long>(report.bytes), report.seconds);
    }
    std::string line = "download " + report.url + ": " + figures;
    if (!report.failure.empty()) line += ", failed: " + report.failure;
    return line;
}

std::string InternetErrorWords(std::uint32_t code) {
    std::string number = std::to_string(code);
    for (const ErrorWords& error : kInternetErrors) {
        if (error.code == code) return std::string(error.words) + " (" + number + ")";
    }
    return "WinINet error " + number;
}
