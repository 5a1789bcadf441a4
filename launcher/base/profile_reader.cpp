#include "base/profile_reader.h"

#include <cstring>

#include "base/ascii_case.h"
#include "base/code_page_932.h"

namespace {

bool IsBlank(char c) {
    // Ctrl-Z counts as a blank: old editors ended text files with it.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

bool SameName(const std::string& stored, const char* wanted, std::size_t wantedLength) {
    return EqualsIgnoringCase(stored, std::string_view(wanted, wantedLength));
}

// The name without leading and trailing blanks, as (start, length).
std::size_t TrimmedName(const char*& name) {
    while (*name != '\0' && IsBlank(*name)) ++name;
    std::size_t length = std::strlen(name);
    while (length > 0 && IsBlank(name[length - 1])) --length;
    return length;
}

// Copies value into dest, cut at size - 1 bytes without splitting a
// double-byte character.
void CopyCut(const char* value, std::size_t length, char* dest, std::size_t size) {
    std::size_t room = size - 1;
    std::size_t n = 0;
    while (n < length && n < room) {
        std::size_t step = IsLeadByte932(static_cast<unsigned char>(value[n])) ? 2 : 1;
        if (n + step > room || n + step > length) break;
        n += step;
    }
    std::memcpy(dest, value, n);
    dest[n] = '\0';
}

}  // namespace

ProfileText::ProfileText(const std::string& text) {
    // Lines before the first section header belong to an unnamed section that
    // no lookup can reach.
    sections_.push_back(Section{});
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // CR and LF each end a line, so a lone CR among LF line ends does
        // too; the empty lines between CR LF are passed over below.
        const char* start = p;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        const char* stop = p;
        if (p < end) ++p;
        while (start < stop && IsBlank(*start)) ++start;
        while (stop > start && IsBlank(stop[-1])) --stop;
        if (start == stop) continue;

        if (*start == '[') {
            const char* close = stop;
            while (close > start && close[-1] != ']') --close;
            if (close > start + 1) {
                // Blanks inside the brackets are no part of the name: "[ launcher ]".
                const char* nameStart = start + 1;
                const char* nameEnd = close - 1;
                while (nameStart < nameEnd && IsBlank(*nameStart)) ++nameStart;
                while (nameEnd > nameStart && IsBlank(nameEnd[-1])) --nameEnd;
                sections_.push_back(Section{std::string(nameStart, nameEnd), {}});
                continue;
            }
        }

        const char* equals = static_cast<const char*>(std::memchr(start, '=', stop - start));
        Entry entry;
        if (equals != nullptr) {
            const char* valueStart = equals + 1;
            while (valueStart < stop && IsBlank(*valueStart)) ++valueStart;
            const char* nameEnd = equals;
            while (nameEnd > start && IsBlank(nameEnd[-1])) --nameEnd;
            entry.key.assign(start, nameEnd);
            entry.value = std::string(valueStart, stop);
        } else {
            entry.key.assign(start, stop);
        }
        sections_.back().entries.push_back(std::move(entry));
    }
}

void ProfileText::Read(const char* section, const char* key, char* dest, std::size_t size) const {
    if (size == 0) return;
    dest[0] = '\0';
    std::size_t sectionLength = TrimmedName(section);
    std::size_t keyLength = TrimmedName(key);
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        if (!SameName(sections_[s].name, section, sectionLength)) continue;
        // Only the first section of that name is searched.
        for (const Entry& entry : sections_[s].entries) {
            if (!SameName(entry.key, key, keyLength)) continue;
            if (!entry.value) return;
            // A value ends at an embedded NUL, as a C string would.
            const char* value = entry.value->c_str();
            std::size_t length = std::strlen(value);
            if (length >= 2 && (value[0] == '"' || value[0] == '\'') &&
                value[length - 1] == value[0]) {
                ++value;
                length -= 2;
            }
            CopyCut(value, length, dest, size);
            return;
        }
        return;
    }
}
