/*
 * Rewrites a news page as a stream. Feed gathers the first bytes in head_ until DecideHead can
 * judge the byte-order mark and the zone mark. Process and Byte then cut the rest into tokens: a
 * text token of up to 7 bytes waits in word_ so that EndWord can apply the href and target rules,
 * and a longer one spills out as it comes. Every output byte passes through Emit into block_,
 * which Flush hands to the NewsOutput. After the first failed write failed_ stays set and nothing
 * more is written. RewriteNewsPage and RewriteNewsStream call Feed, then Finish, over a string or
 * a file.
 */
#include "online/news/news_rewrite.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/ascii_case.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kMark = kInternetZoneMark;
// Enough of the page to see a byte-order mark and a first line that is the mark.
constexpr std::size_t kHeadBytes = kByteOrderMark.size() + kMark.size() + kLineEnd.size();
constexpr std::size_t kBlock = 64 * 1024;

// CR is no delimiter: Byte holds it back so that CR LF can become one line end.
bool IsDelimiter(char c) { return c == '\t' || c == '\n' || c == ' ' || c == '"' || c == '='; }

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool StartsWithMarkLine(std::string_view text) {
    if (!StartsWith(text, kMark)) return false;
    text.remove_prefix(kMark.size());
    // The mark counts only when the line ends right after it; a mark followed by other text gets a
    // second mark in front.
    return StartsWith(text, "\n") || StartsWith(text, kLineEnd);
}

struct StringOutput : NewsOutput {
    std::string& out;
    explicit StringOutput(std::string& text) : out(text) {}
    bool Write(std::string_view bytes) override {
        out.append(bytes.data(), bytes.size());
        return true;
    }
};

}  // namespace

std::string NewsBase(std::string_view newsUrl) {
    std::size_t slash = newsUrl.rfind('/');
    // A URL without "/" gives an empty base, so "../" values get nothing put in front.
    if (slash == std::string_view::npos) return std::string();
    return std::string(newsUrl.substr(0, slash + 1));
}

NewsRewriter::NewsRewriter(std::string_view newsBase, NewsOutput& out)
    : base_(newsBase), out_(out) {
    block_.reserve(kBlock);
    head_.reserve(kHeadBytes);
}

bool NewsRewriter::Feed(std::string_view bytes) {
    if (!headDone_) {
        // A feed of 10 bytes and then one of 100 takes 10 and then 39 bytes into head_; the other
        // 61 go to Process after DecideHead.
        std::size_t taken = std::min(bytes.size(), kHeadBytes - head_.size());
        head_.append(bytes.data(), taken);
        bytes.remove_prefix(taken);
        // Nothing is processed until the head is full.
        if (head_.size() < kHeadBytes) return !failed_;
        DecideHead();
    }
    Process(bytes);
    return !failed_;
}

bool NewsRewriter::Finish() {
    // A page shorter than 49 bytes is decided here.
    if (!headDone_) DecideHead();
    // A CR at the very end of the page is written as text.
    if (carriageReturn_) {
        carriageReturn_ = false;
        TextByte('\r');
    }
    EndWord();
    Flush();
    return !failed_;
}

void NewsRewriter::DecideHead() {
    headDone_ = true;
    std::string_view rest = head_;
    if (StartsWith(rest, kByteOrderMark)) {
        Emit(kByteOrderMark);
        rest.remove_prefix(kByteOrderMark.size());
    }
    if (!StartsWithMarkLine(rest)) {
        Emit(kMark);
        Emit(kLineEnd);
    }
    // An existing mark line goes through Process like any text, so its LF comes out as CR LF.
    Process(rest);
}

void NewsRewriter::Process(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs to the next delimiter or CR and emits the run at once; a CR stops it so that Byte
        // can pair it with an LF.
        if (long_ && !carriageReturn_) {
            // The rest of a long token passes through in one piece.
            std::size_t end = i;
            while (end < bytes.size() && !IsDelimiter(bytes[end]) && bytes[end] != '\r') ++end;
            Emit(bytes.substr(i, end - i));
            i = end;
            if (i == bytes.size()) break;
        }
        Byte(bytes[i++]);
    }
}

void NewsRewriter::Byte(char c) {
    if (carriageReturn_) {
        carriageReturn_ = false;
        if (c == '\n') {
            EndWord();
            Emit(kLineEnd);
            return;
        }
        TextByte('\r');  // a CR not followed by LF is text
    }
    if (c == '\r') {
        carriageReturn_ = true;
    } else if (IsDelimiter(c)) {
        EndWord();
        // Delimiters leave pending_ alone, so in href = "../a" the value still follows its word.
        Emit(c == '\n' ? kLineEnd : std::string_view(&c, 1));
    } else {
        TextByte(c);
    }
}

void NewsRewriter::TextByte(char c) {
    if (long_) {
        Emit(std::string_view(&c, 1));
    } else if (wordSize_ < kWordBytes) {
        word_[wordSize_++] = c;
    } else {
        SpillWord();
        Emit(std::string_view(&c, 1));
    }
}

// The token is longer than every word the rules compare whole: it is no rule
// word, and only a value beginning with "../" can still change.
void NewsRewriter::SpillWord() {
    std::string_view start(word_, wordSize_);
    // Only the first 7 bytes are seen here: for "../images/a.gif" the test runs on "../imag".
    if (pending_ == Rule::href && StartsWith(start, "../")) Emit(base_);
    pending_ = Rule::none;
    Emit(start);
    wordSize_ = 0;
    long_ = true;
}

// A delimiter or the end of the page ends the current token.
void NewsRewriter::EndWord() {
    // A spilled token has already been written.
    if (long_) {
        long_ = false;
        return;
    }
    if (wordSize_ == 0) return;
    std::string_view token(word_, wordSize_);
    wordSize_ = 0;
    if (pending_ == Rule::href && StartsWith(token, "../")) {
        Emit(base_);
        Emit(token);
        pending_ = Rule::none;
        return;
    }
    if (pending_ == Rule::target &&
        (EqualsIgnoringCase(token, "_top") || EqualsIgnoringCase(token, "_parent"))) {
        Emit("_brank");
        pending_ = Rule::none;
        return;
    }
    // A value that changes nothing is an ordinary token: it may be a rule word itself.
    Emit(token);
    // Any other token ends a pending rule: in href=x, "x" clears it.
    pending_ = EqualsIgnoringCase(token, "href")     ? Rule::href
               : EqualsIgnoringCase(token, "target") ? Rule::target
                                                     : Rule::none;
}

void NewsRewriter::Emit(std::string_view bytes) {
    if (block_.size() + bytes.size() > kBlock) Flush();
    // With bytes of kBlock or more, block_ is empty at this point (it was flushed, or it held
    // nothing), so the order of the bytes is kept.
    if (bytes.size() >= kBlock) {
        if (!failed_ && !out_.Write(bytes)) failed_ = true;
    } else {
        block_.append(bytes.data(), bytes.size());
    }
}

void NewsRewriter::Flush() {
    if (!block_.empty() && !failed_ && !out_.Write(block_)) failed_ = true;
    // block_ is emptied after a failure too, so it never grows.
    block_.clear();
}

std::string RewriteNewsPage(std::string_view page, std::string_view newsBase) {
    std::string text;
    StringOutput out(text);
    NewsRewriter rewriter(newsBase, out);
    // StringOutput never fails, so the results are not needed.
    rewriter.Feed(page);
    rewriter.Finish();
    return text;
}

bool RewriteNewsStream(std::FILE* in, std::string_view newsBase, NewsOutput& out) {
    try {
        NewsRewriter rewriter(newsBase, out);
        std::unique_ptr<char[]> block(new char[kBlock]);
        for (;;) {
            std::size_t got = std::fread(block.get(), 1, kBlock, in);
            // fread returns 0 at the end and on an error; ferror below tells them apart.
            if (got == 0) break;
            if (!rewriter.Feed(std::string_view(block.get(), got))) return false;
        }
        if (std::ferror(in)) return false;
        return rewriter.Finish();
    } catch (const std::bad_alloc&) {
        return false;
    }
}
