/*
 * Recognises the names that the system's temporary-name call gives with the launcher's prefix. It
 * checks the length first, then turns the name to ASCII, compares the prefix and the extension
 * without regard to case, and requires hexadecimal digits between them.
 */
#include "online/transport/temporary_name.h"

#include <iterator>
#include <string>

#include "base/ascii_case.h"

namespace {

bool IsHexDigit(char c) {
    c = LowerAscii(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsLauncherTemporaryName(std::wstring_view name) {
    // The wide array ends with its terminator, which the end minus one drops; each character is
    // narrowed to char.
    const std::string kPrefix(std::begin(kTemporaryPrefix), std::end(kTemporaryPrefix) - 1);
    constexpr std::string_view kExtension = ".tmp";
    // With the two-letter prefix, only lengths 7 to 10 pass, as in "dl1.tmp" through "dlFFFF.tmp".
    if (name.size() < kPrefix.size() + 1 + kExtension.size() ||
        name.size() > kPrefix.size() + 4 + kExtension.size())
        return false;
    // The form is ASCII: any other character rules the name out.
    std::string ascii;
    for (wchar_t c : name) {
        if (c <= 0 || c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    std::string_view text = ascii;
    if (!EqualsIgnoringCase(text.substr(0, kPrefix.size()), kPrefix) ||
        !EqualsIgnoringCase(text.substr(text.size() - kExtension.size()), kExtension))
        return false;
    for (std::size_t i = kPrefix.size(); i < text.size() - kExtension.size(); ++i) {
        if (!IsHexDigit(text[i])) return false;
    }
    return true;
}
