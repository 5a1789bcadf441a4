/*
 * Compares ASCII text without regard to case, lowering both sides byte by byte. Equality is a
 * prefix match on two texts of the same length.
 */
#include "base/ascii_case.h"

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view text, std::string_view other) {
    // The length test comes first, so "ab" against "ABC" fails before the loop runs.
    return text.size() == other.size() && StartsWithIgnoringCase(text, other);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(start[i])) return false;
    }
    return true;
}
