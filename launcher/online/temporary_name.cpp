/*
 * Tells whether a file name is one of the launcher's temporary names: the prefix, one to four hex
 * digits, then ".tmp", with letter case ignored.
 */
#include "online/temporary_name.h"

#include "base/ascii_case.h"

namespace {

bool IsHexDigit(char c) {
    c = LowerAscii(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsLauncherTemporaryName(std::string_view name) {
    constexpr std::string_view kPrefix = kTemporaryPrefix;
    constexpr std::string_view kExtension = ".tmp";
    // Only one to four bytes may lie between the prefix and the extension; the loop below then
    // requires each of them to be a hex digit.
    if (name.size() < kPrefix.size() + 1 + kExtension.size() ||
        name.size() > kPrefix.size() + 4 + kExtension.size())
        return false;
    if (!EqualsIgnoringCase(name.substr(0, kPrefix.size()), kPrefix) ||
        !EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension))
        return false;
    for (std::size_t i = kPrefix.size(); i < name.size() - kExtension.size(); ++i) {
        if (!IsHexDigit(name[i])) return false;
    }
    return true;
}
