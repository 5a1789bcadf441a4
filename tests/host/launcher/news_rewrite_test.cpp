/*
 * NewsBase cuts an address after its last slash. RewriteNewsPage, a NewsRewriter fed in pieces and
 * RewriteNewsStream reading a file all put the internet-zone mark line first. They prefix href
 * values starting with ../ with the base, change _top and _parent targets to _brank, and turn a
 * lone LF into CR LF. The tests compare the whole-page, piecewise and stream results with each
 * other. They also check that a NewsOutput write reporting failure ends the rewrite with no
 * further writes.
 */
#include "online/news/news_rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

const std::string kBase = "http://news.example/game/";
// Each expected output begins with the mark and CR LF.
const std::string kMark = std::string(kInternetZoneMark) + "\r\n";

std::string Rewrite(const std::string& page) { return RewriteNewsPage(page, kBase); }

TEST(NewsRewrite, NewsBaseEndsAtTheLastSlash) {
    EXPECT_EQ(NewsBase("http://news.example/game/news.htm"), "http://news.example/game/");
    EXPECT_EQ(NewsBase("http://news.example/"), "http://news.example/");
    EXPECT_EQ(NewsBase("news.htm"), "");
    EXPECT_EQ(NewsBase(""), "");
}

// From these cases, tokens are split at blanks, tabs, line breaks, double quotes and =, while
// single quotes and > stay inside the token. The words href and target match without regard to
// case and take the next token as their value. An href value is prefixed only when it begins with
// ../ ("..a" does not). A target value is replaced only when it is exactly _top or _parent in any
// case, so _parentx and _self stay. A bare word href with no = still takes the following token.
TEST(NewsRewrite, RulesOnHrefAndTargetValues) {
    struct Case {
        const char* name;
        std::string page;
        std::string rewritten;  // after the mark
    } cases[] = {
        {"double-quoted href", "<a href=\"../img/a.htm\">",
         "<a href=\"" + kBase + "../img/a.htm\">"},
        {"capitals, blanks around =", "<A HREF = \"../a.htm\">",
         "<A HREF = \"" + kBase + "../a.htm\">"},
        {"unquoted", "<a href=../a.htm>x", "<a href=" + kBase + "../a.htm>x"},
        {"tab and line break before the value", "<a href=\t\n\"../a\">",
         "<a href=\t\r\n\"" + kBase + "../a\">"},
        {"same folder", "<a href=\"./a.htm\">", "<a href=\"./a.htm\">"},
        {"sub folder", "<a href=\"img/a.htm\">", "<a href=\"img/a.htm\">"},
        // The quote is part of the token, so the value does not begin with "../".
        {"single-quoted", "<a href='../a.htm'>", "<a href='../a.htm'>"},
        {"only two dots", "<a href=\"..a\">", "<a href=\"..a\">"},
        {"target _top", "<a target=\"_top\">", "<a target=\"_brank\">"},
        {"target _parent unquoted", "<a target=_parent >", "<a target=_brank >"},
        // ">" is no delimiter: the token is "_parent>", which is not _parent.
        {"target _parent unquoted before >", "<a target=_parent>", "<a target=_parent>"},
        {"target _parent quoted", "<a TARGET = \"_parent\">", "<a TARGET = \"_brank\">"},
        {"target _Top", "<a target=\"_Top\">", "<a target=\"_brank\">"},
        {"target _self", "<a target=\"_self\">", "<a target=\"_self\">"},
        {"both in one tag", "<a href=\"../a\" target=\"_top\">",
         "<a href=\"" + kBase + "../a\" target=\"_brank\">"},
        {"href as a word in the text", "see href ../x", "see href " + kBase + "../x"},
        {"href last, only delimiters after it", "<a href= \n", "<a href= \r\n"},
        {"href then another href", "href=href=\"../a\"", "href=href=\"" + kBase + "../a\""},
        {"text after the last delimiter", "<p>tail without line end", "<p>tail without line end"},
        {"value after the last delimiter", "<a href=../a", "<a href=" + kBase + "../a"},
        {"words longer than the rule words", "hrefs=../a targets=_top", "hrefs=../a targets=_top"},
        {"value longer than _parent", "target=_parentx target=_topx",
         "target=_parentx target=_topx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rewrite(c.page), kMark + c.rewritten) << c.name;
    }
}

// An LF gains a CR only when no CR stands right before it, like a text-mode write: a lone CR stays
// text, CR CR LF is left alone, and NUL bytes pass through.
TEST(NewsRewrite, LineEndsFollowTheTextModeFiles) {
    struct Case {
        const char* name;
        std::string page;
        std::string rewritten;
    } cases[] = {
        {"CR LF page comes back unchanged", "<p>a</p>\r\n<p>b</p>\r\n", "<p>a</p>\r\n<p>b</p>\r\n"},
        {"LF page gets CR LF", "<p>a</p>\n<p>b</p>\n", "<p>a</p>\r\n<p>b</p>\r\n"},
        {"lone CR is text", "a\rb\r", "a\rb\r"},
        {"CR CR LF", "a\r\r\nb", "a\r\r\nb"},
        {"NUL bytes are kept", std::string("a\0b\n", 4), std::string("a\0b\r\n", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rewrite(c.page), kMark + c.rewritten) << c.name;
    }
}

TEST(NewsRewrite, CodePage932TextPassesThrough) {
    // ソ (0x83 0x5C) and ｱ (0xB1), and a trail byte 0x7C next to a quote.
    std::string page = "<p title=\"\x83\x5C\xB1\x83\x7C\">\x83\x5C</p>\r\n";
    EXPECT_EQ(Rewrite(page), kMark + page);
}

// NewsBase of a name without a slash is empty, and an empty base leaves ../ values as they are.
TEST(NewsRewrite, WithoutABaseValuesStayAsTheyAre) {
    std::string page = "<a href=\"../a.htm\">\r\n";
    EXPECT_EQ(RewriteNewsPage(page, NewsBase("news.htm")), kMark + page);
}

// A first line that is exactly the mark, ending in CR LF or LF, counts as already present and is
// not repeated. The mark followed by more text on its line, or with no line end, gets a new mark
// line in front. A leading UTF-8 byte-order mark stays first with the mark after it.
TEST(NewsRewrite, TheMarkIsAlwaysTheFirstLine) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string page;
        std::string rewritten;
    } cases[] = {
        {"empty page", "", kMark},
        // A page's own comment follows the launcher's and cannot decide the zone.
        {"foreign mark", "<!-- saved from url=(0022)http://example.com/ -->\r\n<p>x</p>\r\n",
         kMark + "<!-- saved from url=(0022)http://example.com/ -->\r\n<p>x</p>\r\n"},
        {"foreign mark in capitals", "<!-- Saved From Url=(0014)about:internet -->\n",
         kMark + "<!-- Saved From Url=(0014)about:internet -->\r\n"},
        {"bogus length", "<!-- saved from url=(9999)about:internet -->\n<p>",
         kMark + "<!-- saved from url=(9999)about:internet -->\r\n<p>"},
        {"unterminated", "<!-- saved from url=(0014)about:internet\n<p>",
         kMark + "<!-- saved from url=(0014)about:internet\r\n<p>"},
        {"the mark with more on its line", kInternetZoneMark + std::string("<p>"),
         kMark + kInternetZoneMark + "<p>"},
        {"the mark alone, no line end", kInternetZoneMark, kMark + kInternetZoneMark},
        // Already marked: the page is left as it is.
        {"the mark as the first line", kMark + "<p>x</p>\r\n", kMark + "<p>x</p>\r\n"},
        {"the mark as the first line, LF", kInternetZoneMark + std::string("\n<p>x</p>\n"),
         kMark + "<p>x</p>\r\n"},
        // The byte-order mark stays first, so the page keeps its encoding.
        {"byte-order mark", bom + "<p>x</p>\n", bom + kMark + "<p>x</p>\r\n"},
        {"byte-order mark alone", bom, bom + kMark},
        {"byte-order mark, then a foreign mark",
         bom + "<!-- saved from url=(0016)http://localhost -->\n",
         bom + kMark + "<!-- saved from url=(0016)http://localhost -->\r\n"},
        {"byte-order mark, then the mark", bom + kMark + "<p>", bom + kMark + "<p>"},
        {"the mark, then a byte-order mark", kMark + bom, kMark + bom},
    };
    for (const Case& c : cases) {
        std::string once = Rewrite(c.page);
        EXPECT_EQ(once, c.rewritten) << c.name;
        // A second pass over the output must change nothing, so the mark is never added twice and
        // no rule fires again on rewritten text.
        EXPECT_EQ(Rewrite(once), once) << c.name << ": second pass";
    }
}

// Output that fails once limit bytes have been written, like a disk that fills.
struct LimitedOutput : NewsOutput {
    // Every byte accepted so far; its size never goes past limit.
    std::string bytes;
    // std::string::npos as the limit leaves room for any page these tests use.
    std::size_t limit;
    // Counts Write calls made after a failure; the tests expect zero, showing the rewriter stops
    // once a write returns false.
    int writesAfterFailure = 0;
    bool failed = false;
    explicit LimitedOutput(std::size_t limitBytes) : limit(limitBytes) {}
    bool Write(std::string_view block) override {
        if (failed) ++writesAfterFailure;
        // bytes.size() never exceeds limit, so this subtraction cannot wrap.
        std::size_t room = limit - bytes.size();
        bytes.append(block.data(), std::min(room, block.size()));
        // A block larger than the room is cut to fit and marks the output failed for good: with
        // limit 100, 90 bytes stored and a 20-byte block, 10 bytes are kept and false is returned.
        failed = failed || block.size() > room;
        return !failed;
    }
};

// The rewrite of page fed in pieces of size bytes.
std::string RewriteInPieces(const std::string& page, std::size_t size) {
    LimitedOutput out(std::string::npos);
    NewsRewriter rewriter(kBase, out);
    // The last piece may be shorter, since substr stops at the end of the page.
    for (std::size_t at = 0; at < page.size(); at += size) {
        EXPECT_TRUE(rewriter.Feed(std::string_view(page).substr(at, size)));
    }
    // The result is compared with the whole-page rewrite, so text still undecided after the last
    // piece must come out through Finish.
    EXPECT_TRUE(rewriter.Finish());
    return out.bytes;
}

// The first page mixes every rule with lone CRs and a line break between href and its value. The
// second has a byte-order mark, an existing mark line and a 200000-character value, longer than
// every piece size. The third is only the first 30 characters of the mark, so no complete mark
// line is present.
TEST(NewsRewrite, PiecesOfAnySizeGiveTheSameResult) {
    // Pieces end inside CR LF, inside words and values, inside the head.
    const std::string pages[] = {
        "<a href=\"../img/a.htm\" target=_top TARGET = \"_parent\" target=_parentx>\r\n"
        "href\r\r\n../b hrefs=../c href=\r../d a\rb\r",
        "\xEF\xBB\xBF" + std::string(kInternetZoneMark) + "\r\n<a href = ../" +
            std::string(200000, 'x') + "> target=_Top\n",
        std::string(kInternetZoneMark).substr(0, 30),
    };
    for (const std::string& page : pages) {
        std::string whole = Rewrite(page);
        for (std::size_t size : {1, 2, 3, 7, 8, 48, 49, 50, 65536, 70001}) {
            EXPECT_EQ(RewriteInPieces(page, size), whole) << "pieces of " << size;
        }
    }
}

TEST(NewsRewrite, AFailedWriteStopsTheRewrite) {
    std::string page;
    while (page.size() < 300000) page += "<a href=\"../a.htm\" target=_top>x</a>\n";
    std::string path = std::string(::testing::TempDir()) + "news_rewrite_full.htm";
    std::ofstream(path, std::ios::binary) << page;
    // Limit 0 fails the first non-empty write, 100 an early one and 200000 one well into the page,
    // and each run must return false.
    for (std::size_t limit : {std::size_t{0}, std::size_t{100}, std::size_t{200000}}) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        LimitedOutput out(limit);
        EXPECT_FALSE(RewriteNewsStream(in, kBase, out)) << limit;
        std::fclose(in);
        EXPECT_EQ(out.writesAfterFailure, 0) << limit;
    }
    // With room enough the whole page arrives.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    LimitedOutput out(std::string::npos);
    EXPECT_TRUE(RewriteNewsStream(in, kBase, out));
    std::fclose(in);
    // With no limit the streamed result equals the in-memory rewrite of the same page.
    EXPECT_EQ(out.bytes, Rewrite(page));
    std::remove(path.c_str());
}

}  // namespace
