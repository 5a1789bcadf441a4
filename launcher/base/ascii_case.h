#pragma once
// Letter case of ASCII only, for the names and words the launcher compares
// without regard to case: profile names, the news page's words, address
// schemes, file names. Bytes above 0x7F (among them the lead and trail bytes
// of code page 932) are never changed.
#include <string_view>

char LowerAscii(char c);

bool EqualsIgnoringCase(std::string_view text, std::string_view other);

bool StartsWithIgnoringCase(std::string_view text, std::string_view start);
