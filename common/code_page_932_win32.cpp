/*
 * Converts between code page 932 bytes and UTF-16, always naming 932 rather than the system's code
 * page. Each direction calls twice: first with no buffer to learn the length, then to fill a
 * buffer of exactly that length.
 */
#include "code_page_932_win32.h"

#include <windows.h>

namespace {

constexpr UINT kCodePage = 932;

}  // namespace

std::wstring WideFrom932(std::string_view text) {
    if (text.empty()) return std::wstring();
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(kCodePage, 0, text.data(), size, nullptr, 0);
    // A failed sizing call returns 0, which leaves the result empty and skips the second call.
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(kCodePage, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string Cp932FromWide(std::wstring_view text) {
    if (text.empty()) return std::string();
    int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(kCodePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(kCodePage, 0, text.data(), size, &bytes[0], length, nullptr, nullptr);
    return bytes;
}
