#pragma once
// The launcher's command line, as the process receives it.
#include <cstddef>
#include <cwchar>

// The argument text after the program's name: a quoted name runs to the next
// double quote (skipped too), an unquoted one to the first character at or
// below the blank; the blanks and control characters after it are skipped.
// For the system's UTF-16 command line, and for narrow text alike.
template <typename Char>
const Char* SkipProgramName(const Char* commandLine) {
    const Char* p = commandLine;
    auto atOrBelowBlank = [](Char c) { return static_cast<unsigned long>(c) <= 0x20; };
    if (*p == '"') {
        ++p;
        while (*p != 0 && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p != 0 && !atOrBelowBlank(*p)) ++p;
    }
    while (*p != 0 && atOrBelowBlank(*p)) ++p;
    return p;
}

// Only the exact text "uninstall" takes the uninstall road.
bool IsUninstallArgument(const wchar_t* argumentText);

// The folder of a program's full file name in UTF-16, as the system's wide
// calls give it (an ANSI name loses the characters outside its code page):
// everything before its last backslash, or empty without one. Returns false
// (dest empty) when it does not fit.
bool ProgramFolder(const wchar_t* programPath, wchar_t* dest, std::size_t size);
