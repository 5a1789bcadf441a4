/*
 * Finds the argument text after the program's name in a raw command line, tests it for the
 * uninstall argument, and cuts a full UTF-16 program path down to its folder.
 */
#include "app/command_line.h"

#include <cstring>
#include <cwchar>

const char* SkipProgramName(const char* commandLine) {
    // Read as unsigned, so bytes above 127 count as above the blank and stay part of an unquoted
    // name.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p > ' ') ++p;
    }
    while (*p != '\0' && *p <= ' ') ++p;
    return reinterpret_cast<const char*>(p);
}

bool IsUninstallArgument(const char* argumentText) {
    return std::strcmp(argumentText, "uninstall") == 0;
}

bool ProgramFolder(const wchar_t* programPath, wchar_t* dest, std::size_t size) {
    if (size == 0) return false;
    // In UTF-16 no part of another character can be a backslash.
    const wchar_t* last = std::wcsrchr(programPath, L'\\');
    // Without a backslash the length is 0, so dest becomes empty and true is returned.
    std::size_t length = last != nullptr ? static_cast<std::size_t>(last - programPath) : 0;
    if (length >= size) {
        dest[0] = L'\0';
        return false;
    }
    std::wmemcpy(dest, programPath, length);
    dest[length] = L'\0';
    return true;
}
