#pragma once
// The launcher's command line, as the process receives it.
#include <cstddef>

// The argument text after the program's name: a quoted name runs to the next
// double quote (skipped too), an unquoted one to the first character at or
// below the blank; the blanks and control characters after it are skipped.
const char* SkipProgramName(const char* commandLine);

// Only the exact text "uninstall" takes the uninstall road.
bool IsUninstallArgument(const char* argumentText);

// The folder of a program's full file name in UTF-16, as the system's wide
// calls give it (an ANSI name loses the characters outside its code page):
// everything before its last backslash, or empty without one. Returns false
// (dest empty) when it does not fit.
bool ProgramFolder(const wchar_t* programPath, wchar_t* dest, std::size_t size);
