#include "news_rewrite.h"

#include <cstdio>
#include <new>

#include "launcher_config.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMarkStart = "<!-- saved from url=";

bool IsDelimiter(char c) { return c == '\t' || c == '\n' || c == ' ' || c == '"' || c == '='; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII case-insensitive comparison; lower must be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (LowerAscii(text[i]) != lower[i]) return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() && StartsWithIgnoringCase(text, lower);
}

// One token as it stands in the file. A line end is the LF delimiter, whether
// the file holds it as CR LF or as a bare LF; a CR not followed by LF is text.
struct Token {
    std::string_view bytes;
    bool delimiter;
    bool lineEnd;
};

Token TokenAt(std::string_view page, std::size_t pos) {
    char c = page[pos];
    if (c == '\r' && pos + 1 < page.size() && page[pos + 1] == '\n')
        return {page.substr(pos, 2), true, true};
    if (IsDelimiter(c)) return {page.substr(pos, 1), true, c == '\n'};
    std::size_t end = pos + 1;
    while (end < page.size() && !IsDelimiter(page[end]) &&
           !(page[end] == '\r' && end + 1 < page.size() && page[end + 1] == '\n'))
        ++end;
    return {page.substr(pos, end - pos), false, false};
}

enum class Rule { none, href, target };

Rule RuleOf(const Token& token) {
    if (token.delimiter) return Rule::none;
    if (EqualsIgnoringCase(token.bytes, "href")) return Rule::href;
    if (EqualsIgnoringCase(token.bytes, "target")) return Rule::target;
    return Rule::none;
}

bool RuleFires(Rule rule, std::string_view value) {
    if (rule == Rule::href) return value.substr(0, 3) == "../";
    return EqualsIgnoringCase(value, "_top") || EqualsIgnoringCase(value, "_parent");
}

// Sink: anything with Put(std::string_view).
template <typename Sink>
void Put(Sink& sink, const Token& token) {
    sink.Put(token.lineEnd ? kLineEnd : token.bytes);
}

template <typename Sink>
void Rewrite(std::string_view page, std::string_view base, Sink& sink) {
    if (!StartsWithIgnoringCase(page, kMarkStart)) {
        sink.Put(kInternetZoneMark);
        sink.Put(kLineEnd);
    }
    std::size_t pos = 0;
    while (pos < page.size()) {
        Token token = TokenAt(page, pos);
        Put(sink, token);
        pos += token.bytes.size();
        Rule rule = RuleOf(token);
        if (rule == Rule::none) continue;
        // The value is the first token after the delimiters that follow.
        std::size_t valuePos = pos;
        while (valuePos < page.size()) {
            Token next = TokenAt(page, valuePos);
            if (!next.delimiter) break;
            valuePos += next.bytes.size();
        }
        if (valuePos == page.size()) continue;
        Token value = TokenAt(page, valuePos);
        if (!RuleFires(rule, value.bytes)) continue;
        while (pos < valuePos) {
            Token between = TokenAt(page, pos);
            Put(sink, between);
            pos += between.bytes.size();
        }
        if (rule == Rule::href) {
            sink.Put(base);
            sink.Put(value.bytes);
        } else {
            sink.Put("_brank");
        }
        pos += value.bytes.size();
    }
}

struct StringSink {
    std::string& out;
    void Put(std::string_view bytes) { out.append(bytes.data(), bytes.size()); }
};

// Writes the output in blocks of 64 KB, so that a page of many small tokens
// does not cost one write call per token. The block is allocated before the
// file is opened: once the old page is truncated, nothing can fail for memory.
class FileSink {
  public:
    FileSink() { buffer_.reserve(kBlock); }
    ~FileSink() {
        if (file_ != nullptr) std::fclose(file_);
    }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool Open(const char* path) {
        file_ = std::fopen(path, "wb");
        return file_ != nullptr;
    }
    void Put(std::string_view bytes) {
        if (buffer_.size() + bytes.size() > kBlock) Flush();
        if (bytes.size() >= kBlock) {
            Write(bytes);
        } else {
            buffer_.append(bytes.data(), bytes.size());
        }
    }
    // False when any write, or the close, failed.
    bool Close() {
        Flush();
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
        return !failed_;
    }

  private:
    static constexpr std::size_t kBlock = 64 * 1024;
    void Write(std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    }
    void Flush() {
        Write(buffer_);
        buffer_.clear();
    }
    std::FILE* file_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

// The whole file, or false when it cannot be opened, measured or held.
bool ReadWholeFile(const char* path, std::string& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bool read = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            try {
                bytes.resize(static_cast<std::size_t>(size));
                bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
                read = std::ferror(file) == 0;
            } catch (const std::bad_alloc&) {
                read = false;
            }
        }
    }
    std::fclose(file);
    return read;
}

}  // namespace

std::string NewsBase(std::string_view newsUrl) {
    std::size_t slash = newsUrl.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    return std::string(newsUrl.substr(0, slash + 1));
}

std::string RewriteNewsPage(std::string_view page, std::string_view newsBase) {
    std::string out;
    StringSink sink{out};
    Rewrite(page, newsBase, sink);
    return out;
}

bool RewriteNewsFile(const char* path, const char* newsUrl) {
    std::string page;
    if (!ReadWholeFile(path, page)) return false;
    try {
        std::string base = NewsBase(newsUrl);
        FileSink sink;
        if (!sink.Open(path)) return false;
        Rewrite(page, base, sink);
        return sink.Close();
    } catch (const std::bad_alloc&) {
        // Only the base or the output block can fail, both before the file is opened.
        return false;
    }
}

bool RewriteNews(const char* path) { return RewriteNewsFile(path, launcherConfig.news); }
