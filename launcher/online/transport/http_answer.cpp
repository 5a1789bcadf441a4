/*
 * Checks two parts of a server's answer: the Content-Length text, parsed into a 32-bit length, and
 * a redirect, judged by count, scheme and https-to-http downgrade.
 */
#include "online/transport/http_answer.h"

#include "base/ascii_case.h"

namespace {

constexpr std::uint32_t kUnknownLength = 0x7FFFFFFF;

}  // namespace

bool ParseContentLength(std::string_view text, std::uint32_t& length) {
    if (text.empty()) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // This is checked after each digit, so a long run of digits stops before the 64-bit value
        // could overflow; for example, 4294967296 fails at its last digit.
        if (value > UINT32_MAX) return false;
    }
    if (value == kUnknownLength) return false;
    length = static_cast<std::uint32_t>(value);
    return true;
}

Redirect JudgeRedirect(std::string_view from, std::string_view to, int followed,
                       bool httpsToHttpAllowed) {
    if (followed >= kMaxRedirects) return Redirect::tooMany;
    bool secureTo = StartsWithIgnoringCase(to, "https://");
    if (!secureTo && !StartsWithIgnoringCase(to, "http://")) return Redirect::notHttp;
    if (StartsWithIgnoringCase(from, "https://") && !secureTo && !httpsToHttpAllowed)
        return Redirect::downgrade;
    return Redirect::follow;
}
