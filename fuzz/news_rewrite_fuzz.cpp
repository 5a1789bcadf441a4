// A downloaded news page is outside input. The rewrite must never read
// outside it, must agree with a plain model of its rules (line ends made LF,
// tokens gathered in a list, rules applied, LF written as CR LF), and a
// second pass must change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "news_rewrite.h"

namespace {

const std::string kBase = "http://news.example/d/";

bool IsDelimiter(char c) { return c == '\t' || c == '\n' || c == ' ' || c == '"' || c == '='; }

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Model(const std::string& page) {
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
    std::string written;
    if (Lower(page.substr(0, 20)) != "<!-- saved from url=")
        written = std::string(kInternetZoneMark) + "\r\n";
    for (char c : out) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string page(reinterpret_cast<const char*>(data), size);
    std::string once = RewriteNewsPage(page, kBase);
    if (once != Model(page)) std::abort();
    if (RewriteNewsPage(once, kBase) != once) std::abort();
    return 0;
}
