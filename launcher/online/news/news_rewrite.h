#pragma once
// The rewrite that makes a downloaded news page work from its local copy.
//
// The page is split into tokens: each delimiter byte (TAB, LF, space, double
// quote, "=") is a token of its own, and each run of other bytes between
// them is one token. None of the delimiters can be the trail byte of a code
// page 932 character, so Japanese text passes through whole. Two rules look
// at the tokens:
// - href (any ASCII case), then delimiters, then a value that begins with
//   "../": the news base is put in front of the value (the "../" stays).
// - target (any ASCII case), then delimiters, then _top or _parent (any
//   ASCII case): the value becomes "_brank".
// Everything else, text after the last delimiter included, is written back
// unchanged.
//
// The first line of the result is always the comment that makes the browser
// treat the local copy as a page of the Internet zone, not of the local
// machine: a page's own "saved from url" comment (a foreign, bogus or
// unterminated one) follows it and cannot decide the zone. A UTF-8
// byte-order mark stays in front of it, so that the page keeps its encoding.
// A page whose first line is exactly that comment already gets no second
// one, so a second pass changes nothing.
//
// Line ends follow the platform's text-mode files, done here explicitly so
// that every build agrees: CR LF is read as LF, and every LF is written as
// CR LF. A page with CR LF line ends keeps them byte for byte; a page with LF
// line ends comes back with CR LF.
//
// The rewrite streams: the page comes in pieces of any size and goes out in
// blocks, and the memory it needs does not grow with the page.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The comment that marks a stored page as coming from the Internet zone.
inline constexpr char kInternetZoneMark[] = "<!-- saved from url=(0014)about:internet -->";

// The news URL up to and including its last "/"; empty when it has none.
std::string NewsBase(std::string_view newsUrl);

// Where the rewritten bytes go. Write returns false when the bytes could not
// all be written (a full disk); the rewrite then writes nothing more.
class NewsOutput {
  public:
    virtual bool Write(std::string_view bytes) = 0;

  protected:
    ~NewsOutput() = default;
};

class NewsRewriter {
  public:
    // Allocates its output block at once (std::bad_alloc).
    NewsRewriter(std::string_view newsBase, NewsOutput& out);
    NewsRewriter(const NewsRewriter&) = delete;
    NewsRewriter& operator=(const NewsRewriter&) = delete;

    // The next bytes of the page. False once a write has failed.
    bool Feed(std::string_view bytes);
    // The end of the page: everything still held is written. False when any
    // write failed.
    bool Finish();

  private:
    enum class Rule { none, href, target };
    void DecideHead();
    void Process(std::string_view bytes);
    void Byte(char c);
    void TextByte(char c);
    void SpillWord();
    void EndWord();
    void Emit(std::string_view bytes);
    void Flush();

    std::string base_;
    NewsOutput& out_;
    std::string block_;  // output not yet written
    bool failed_ = false;
    std::string head_;  // the first bytes, until the mark is decided
    bool headDone_ = false;
    // The current text token while it may still be a word the rules look
    // at; a longer one is passed through as it comes (long_).
    static constexpr std::size_t kWordBytes = 7;  // "_parent"
    char word_[kWordBytes] = {};
    std::size_t wordSize_ = 0;
    bool long_ = false;
    Rule pending_ = Rule::none;    // a rule word waits for its value
    bool carriageReturn_ = false;  // a CR that may begin a CR LF
};

// The rewritten file bytes of a page whose file bytes are page.
std::string RewriteNewsPage(std::string_view page, std::string_view newsBase);

// Reads in to its end and writes the rewritten page to out. False when a
// read or a write failed, or memory for the blocks was lacking.
bool RewriteNewsStream(std::FILE* in, std::string_view newsBase, NewsOutput& out);
