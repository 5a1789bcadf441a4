/*
 * ParseContentLength accepts a run of decimal digits whose value fits 32 bits and is not
 * 2147483647, and rejects signs, blanks, hex, exponents and empty text. JudgeRedirect rules on a
 * redirect from the schemes of both addresses, the count already followed and whether leaving
 * https for http is allowed.
 */
#include "online/transport/http_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HttpAnswer, ContentLengthIsADecimalNumber) {
    struct Case {
        const char* text;
        bool isLength;
        std::uint32_t length;
    } cases[] = {
        {"0", true, 0},
        {"100003", true, 100003},
        {"007", true, 7},
        {"4294967295", true, 4294967295u},
        {"2147483646", true, 2147483646u},
        // The value that stands for an unknown length.
        {"2147483647", false, 0},
        {"4294967296", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        // Seeded with 12345 so a refused text is seen to leave the output untouched.
        std::uint32_t length = 12345;
        EXPECT_EQ(ParseContentLength(c.text, length), c.isLength) << c.text;
        EXPECT_EQ(length, c.isLength ? c.length : 12345u) << c.text;
    }
}

// Schemes are compared without regard to case. A count equal to kMaxRedirects is already too many.
// Any target scheme other than http or https, an empty target included, is notHttp. Going from
// https to http is followed only when httpsToHttpAllowed is set.
TEST(HttpAnswer, RedirectsStayOnHttpAndLeaveHttpsOnlyWhenAllowed) {
    struct Case {
        const char* from;
        const char* to;
        int followed;
        bool httpsToHttpAllowed;
        Redirect verdict;
    } cases[] = {
        {"http://a.example/x", "http://b.example/y", 0, false, Redirect::follow},
        {"http://a.example/x", "https://a.example/x", 3, false, Redirect::follow},
        {"https://a.example/x", "https://b.example/y", 9, false, Redirect::follow},
        {"HTTPS://a.example/x", "Https://a.example/y", 0, false, Redirect::follow},
        {"http://a.example/x", "http://a.example/x", kMaxRedirects, false, Redirect::tooMany},
        // Off the authenticated channel: refused whatever the count.
        {"https://a.example/update.ini", "http://a.example/update.ini", 0, false,
         Redirect::downgrade},
        {"HTTPS://a.example/x", "HTTP://a.example/x", 0, false, Redirect::downgrade},
        // A file whose proof does not rest on the channel may go to a plain CDN,
        // within the same limit, and still only to http(s).
        {"https://a.example/update.exe", "http://cdn.example/update.exe", 0, true,
         Redirect::follow},
        {"https://a.example/x", "http://cdn.example/x", kMaxRedirects, true, Redirect::tooMany},
        {"https://a.example/x", "ftp://a.example/x", 0, true, Redirect::notHttp},
        {"https://a.example/x", "ftp://a.example/x", 0, false, Redirect::notHttp},
        {"http://a.example/x", "file:///C:/Windows/win.ini", 0, false, Redirect::notHttp},
        {"http://a.example/x", "httpx://a.example/", 0, false, Redirect::notHttp},
        {"http://a.example/x", "", 0, false, Redirect::notHttp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeRedirect(c.from, c.to, c.followed, c.httpsToHttpAllowed), c.verdict)
            << c.from << " -> " << c.to << " after " << c.followed << " allowed "
            << c.httpsToHttpAllowed;
    }
}

}  // namespace
