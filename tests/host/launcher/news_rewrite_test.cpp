#include "news_rewrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kBase = "http://news.example/game/";
const std::string kMark = std::string(kInternetZoneMark) + "\r\n";

std::string Rewrite(const std::string& page) { return RewriteNewsPage(page, kBase); }

TEST(NewsRewrite, NewsBaseEndsAtTheLastSlash) {
    EXPECT_EQ(NewsBase("http://news.example/game/news.htm"), "http://news.example/game/");
    EXPECT_EQ(NewsBase("http://news.example/"), "http://news.example/");
    EXPECT_EQ(NewsBase("news.htm"), "");
    EXPECT_EQ(NewsBase(""), "");
}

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rewrite(c.page), kMark + c.rewritten) << c.name;
    }
}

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

TEST(NewsRewrite, WithoutABaseValuesStayAsTheyAre) {
    std::string page = "<a href=\"../a.htm\">\r\n";
    EXPECT_EQ(RewriteNewsPage(page, NewsBase("news.htm")), kMark + page);
}

TEST(NewsRewrite, MarkIsAddedOnceAndASecondPassChangesNothing) {
    std::string once = Rewrite("<a href=\"../a\" target=_top >\n<p>x");
    EXPECT_EQ(once.rfind(kInternetZoneMark, 0), 0u);
    EXPECT_EQ(Rewrite(once), once);
    // A page that carries its own mark (any case) keeps it and gets no second one.
    std::string marked = "<!-- Saved From Url=(0022)http://example.com/ -->\r\n<p>x</p>\r\n";
    EXPECT_EQ(Rewrite(marked), marked);
    EXPECT_EQ(Rewrite(""), kMark);
}

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

TEST(NewsRewrite, RewritesTheFileInPlace) {
    std::string path = TempPath("news_rewrite.htm");
    std::ofstream(path, std::ios::binary) << "<a href=\"../a\">\n<p>end";
    ASSERT_TRUE(RewriteNewsFile(path.c_str(), "http://news.example/game/news.htm"));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kMark + "<a href=\"" + kBase + "../a\">\r\n<p>end");
    std::remove(path.c_str());
    // A missing file is left missing.
    EXPECT_FALSE(RewriteNewsFile(path.c_str(), "http://news.example/game/news.htm"));
    EXPECT_FALSE(std::ifstream(path).good());
}

}  // namespace
