/*
 * Reads a profile file whole and returns its text as code page 932. ReadProfileFile reads the
 * bytes up to the size bound. As932 then strips any byte-order mark and turns UTF-8 or UTF-16 into
 * 932 by way of UTF-16, leaving unmarked bytes as they are. ProfileFileFailure words a failure for
 * the debugger line.
 */
#include "base/profile_file_win32.h"

#include <windows.h>

#include <cstdio>

#include "base/profile_encoding.h"
#include "code_page_932_win32.h"

namespace {

// UTF-16 of the given byte order; an odd last byte is dropped.
std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto first = static_cast<unsigned char>(bytes[2 * i]);
        auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Little-endian puts the low byte first: bytes 0x41 0x00 give U+0041, "A".
        text[i] = static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

// UTF-8; what does not decode becomes U+FFFD, so "?" in the end.
std::wstring FromUtf8(std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    int size = static_cast<int>(bytes.size());
    // The first call, with no buffer, asks for the length in units. Zero, a failure, gives an
    // empty text.
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, &text[0], length);
    return text;
}

std::string As932(const std::string& bytes) {
    std::size_t markSize = 0;
    ProfileEncoding encoding = DetectProfileEncoding(bytes, markSize);
    std::string_view body = std::string_view(bytes).substr(markSize);
    switch (encoding) {
        case ProfileEncoding::utf8:
            return Cp932FromWide(FromUtf8(body));
        case ProfileEncoding::utf16le:
            return Cp932FromWide(FromUtf16(body, false));
        case ProfileEncoding::utf16be:
            return Cp932FromWide(FromUtf16(body, true));
        case ProfileEncoding::cp932:
            break;
    }
    // Unmarked bytes are already 932 and are returned with no conversion.
    return bytes;
}

}  // namespace

ProfileFileRead ReadProfileFile(const wchar_t* path, std::string& text) {
    text.clear();
    std::FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) return ProfileFileRead::cannotOpen;
    // One byte past the bound tells a file that is too large, whatever its
    // size: nothing more is read.
    std::string bytes;
    char block[4096];
    std::size_t got;
    // Blocks are 4096 bytes, so up to one block past the bound can be held before the test stops
    // the loop.
    while (bytes.size() <= kMaxProfileFileSize &&
           (got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Size is tested before the read error, so an oversized file reports tooLarge even when a read
    // also failed.
    if (bytes.size() > kMaxProfileFileSize) return ProfileFileRead::tooLarge;
    if (failed) return ProfileFileRead::cannotRead;
    text = As932(bytes);
    return ProfileFileRead::read;
}

std::wstring ProfileFileFailure(const wchar_t* name, ProfileFileRead read) {
    // The "1 MB" in the text below follows this constant, and the assertion stops the build if the
    // two differ.
    static_assert(kMaxProfileFileSize == 1024 * 1024, "the line names the bound");
    switch (read) {
        case ProfileFileRead::cannotOpen:
            return std::wstring(name) + L" not found or not open to the launcher";
        case ProfileFileRead::tooLarge:
            return std::wstring(name) + L" larger than 1 MB";
        case ProfileFileRead::cannotRead:
            return std::wstring(name) + L" cannot be read";
        case ProfileFileRead::read:
            break;
    }
    return std::wstring(name) + L" read";
}
