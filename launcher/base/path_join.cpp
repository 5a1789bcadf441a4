#include "base/path_join.h"

#include <cstring>

#include "fixed_text.h"

bool IsLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

const char* FindLastBackslash(const char* text, LeadByteTest isLeadByte) {
    const char* last = nullptr;
    // Walk character by character: a 0x5C after a lead byte is a trail byte.
    for (const char* p = text; *p != '\0'; ++p) {
        if (isLeadByte(static_cast<unsigned char>(*p))) {
            if (p[1] == '\0') break;
            ++p;
        } else if (*p == '\\') {
            last = p;
        }
    }
    return last;
}

bool EndsWithBackslash(const char* text, LeadByteTest isLeadByte) {
    const char* last = FindLastBackslash(text, isLeadByte);
    return last != nullptr && last[1] == '\0';
}

bool JoinPath(char* dest, std::size_t size, const char* folder, const char* name,
              LeadByteTest isLeadByte) {
    if (size == 0) return false;
    // Build in place only after the length check, so dest may alias nothing cut.
    std::size_t folderLength = std::strlen(folder);
    bool separator = folderLength > 0 && !EndsWithBackslash(folder, isLeadByte);
    std::size_t total = folderLength + (separator ? 1 : 0) + std::strlen(name);
    if (total >= size) {
        dest[0] = '\0';
        return false;
    }
    CopyText(dest, size, folder);
    if (separator) AppendText(dest, size, "\\");
    AppendText(dest, size, name);
    return true;
}
