#pragma once
// What the launcher takes from a server's answer besides the body: the
// announced length, and whether a redirect may be followed. The launcher
// follows redirects itself, so that these rules hold whatever the network
// layer would do on its own.
#include <cstdint>
#include <string_view>

// The most redirects one download follows; one more fails it.
inline constexpr int kMaxRedirects = 10;

// The length of a Content-Length value: decimal digits only, at most 32 bits.
// False for anything else (blank, a sign, letters, too large) and for
// 2147483647, the value that stands for an unknown length.
bool ParseContentLength(std::string_view text, std::uint32_t& length);

enum class Redirect {
    follow,     // to an http or https address, within the limit
    tooMany,    // it would be one more than kMaxRedirects
    downgrade,  // from https to http, not allowed: it would leave the authenticated channel
    notHttp,    // the new address is neither http nor https
};

// May a download at from (an absolute address) follow a redirect to to (made
// absolute by the caller), after followed redirects already? From https to
// http only when httpsToHttpAllowed: for a file whose proof does not rest
// on the channel.
Redirect JudgeRedirect(std::string_view from, std::string_view to, int followed,
                       bool httpsToHttpAllowed);
