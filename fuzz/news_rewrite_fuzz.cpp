// A downloaded news page is outside input. The rewrite must never read
// outside it, must agree with a plain model of its rules (line ends made LF,
// tokens gathered in a list, rules applied, LF written as CR LF, the mark as
// the first line after a byte-order mark), must give the same bytes whatever
// the pieces the page arrives in, and a second pass must change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/news/news_rewrite.h"

namespace {

const std::string kBase = "http://news.example/d/";

bool IsDelimiter(char c) { return c == '\t' || c == '\n' || c == ' ' || c == '"' || c == '='; }

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Model(const std::string& whole) {
    std::string written;
    std::string page = whole;
    const std::string bom = "\xEF\xBB\xBF";
    if (page.compare(0, bom.size(), bom) == 0) {
        written = bom;
        page = page.substr(bom.size());
    }
    const std::string mark = kInternetZoneMark;
    if (page.compare(0, mark.size() + 1, mark + "\n") != 0 &&
        page.compare(0, mark.size() + 2, mark + "\r\n") != 0)
        written += mark + "\r\n";
    std::string text;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n') continue;
        text += page[i];
    }
    std::vector<std::string> tokens;
    std::string run;
    for (char c : text) {
        if (!IsDelimiter(c)) {
            run += c;
            continue;
        }
        if (!run.empty()) tokens.push_back(run);
        run.clear();
        tokens.push_back(std::string(1, c));
    }
    if (!run.empty()) tokens.push_back(run);
    auto delimiter = [&](std::size_t i) {
        return tokens[i].size() == 1 && IsDelimiter(tokens[i][0]);
    };

    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        out += tokens[i];
        std::string word = delimiter(i) ? "" : Lower(tokens[i]);
        if (word != "href" && word != "target") continue;
        std::size_t j = i + 1;
        while (j < tokens.size() && delimiter(j)) ++j;
        if (j == tokens.size()) continue;
        std::string value = Lower(tokens[j]);
        bool fires = word == "href" ? tokens[j].compare(0, 3, "../") == 0
                                    : value == "_top" || value == "_parent";
        if (!fires) continue;
        for (std::size_t k = i + 1; k < j; ++k) out += tokens[k];
        out += word == "href" ? kBase + tokens[j] : "_brank";
        i = j;
    }
    for (char c : out) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return written;
}

struct StringOutput : NewsOutput {
    std::string bytes;
    bool Write(std::string_view block) override {
        bytes.append(block.data(), block.size());
        return true;
    }
};

// The page fed in pieces whose sizes come from its own bytes.
std::string InPieces(const std::string& page) {
    StringOutput out;
    NewsRewriter rewriter(kBase, out);
    for (std::size_t at = 0; at < page.size();) {
        std::size_t size = 1 + static_cast<unsigned char>(page[at]) % 61;
        rewriter.Feed(std::string_view(page).substr(at, size));
        at += size;
    }
    rewriter.Finish();
    return out.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string page(reinterpret_cast<const char*>(data), size);
    std::string once = RewriteNewsPage(page, kBase);
    if (once != Model(page)) std::abort();
    if (InPieces(page) != once) std::abort();
    if (RewriteNewsPage(once, kBase) != once) std::abort();
    return 0;
}
