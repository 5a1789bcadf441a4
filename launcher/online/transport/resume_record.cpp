/*
 * Formats and parses the resume record, three LF-ended lines giving url, validator and total. It
 * also picks a validator from a strong ETag or else Last-Modified, builds the Range and If-Range
 * request headers, and checks that a Content-Range starts at the kept bytes and ends at the total.
 */
#include "online/transport/resume_record.h"

#include "base/ascii_case.h"

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A decimal number of at most 32 bits, digits only.
bool ParseNumber(std::string_view text, std::uint32_t& value) {
    // Ten digits can exceed 32 bits, so the 64-bit sum is checked below; "4294967296" is refused
    // there.
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > UINT32_MAX) return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

// Takes the text up to the next LF off text.
bool TakeLine(std::string_view& text, std::string_view& line) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

}  // namespace

std::string FormatResumeRecord(const ResumeRecord& record) {
    return record.url + "\n" + record.validator + "\n" + std::to_string(record.total) + "\n";
}

bool ParseResumeRecord(std::string_view text, ResumeRecord& record) {
    std::string_view url, validator, total;
    // A record needs exactly three lines with nothing after them; a CR left before an LF makes the
    // total fail ParseNumber.
    if (!TakeLine(text, url) || !TakeLine(text, validator) || !TakeLine(text, total) ||
        !text.empty() || url.empty() || validator.empty())
        return false;
    // Parsing into a local leaves record untouched when the total is refused.
    ResumeRecord read{std::string(url), std::string(validator), 0};
    if (!ParseNumber(total, read.total)) return false;
    record = read;
    return true;
}

std::string ChooseValidator(std::string_view etag, std::string_view lastModified) {
    // A weak tag such as W/"x" does not start with a quote, so Last-Modified is used; an empty
    // result means no validator, which ParseResumeRecord would refuse.
    bool strongTag = etag.size() >= 2 && etag.front() == '"' && etag.back() == '"';
    std::string_view chosen = strongTag ? etag : lastModified;
    if (chosen.empty() || HasLineBreak(chosen)) return "";
    return std::string(chosen);
}

std::string RangeHeaders(std::uint32_t have, const std::string& validator) {
    // For have 400 and validator "a" (with its quotes) this gives Range: bytes=400- and If-Range:
    // "a", each ending in CRLF.
    return "Range: bytes=" + std::to_string(have) + "-\r\nIf-Range: " + validator + "\r\n";
}

// Only "bytes first-last/length" passes, e.g. "bytes 400-999/1000" for have 400 and total 1000; a
// "*" length or spaces inside fail ParseNumber, and total > 0 keeps total - 1 from wrapping.
bool ContinuesAfter(std::string_view contentRange, std::uint32_t have, std::uint32_t total) {
    constexpr std::string_view kUnit = "bytes ";
    if (!StartsWithIgnoringCase(contentRange, kUnit)) return false;
    contentRange.remove_prefix(kUnit.size());
    std::size_t dash = contentRange.find('-');
    std::size_t slash = contentRange.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return false;
    std::uint32_t first = 0, last = 0, length = 0;
    return ParseNumber(contentRange.substr(0, dash), first) &&
           ParseNumber(contentRange.substr(dash + 1, slash - dash - 1), last) &&
           ParseNumber(contentRange.substr(slash + 1), length) && first == have &&
           length == total && total > 0 && last == total - 1;
}
