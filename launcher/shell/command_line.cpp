/*
 * Helpers for the command line and the program's path: skip the program name to reach the
 * arguments, recognise the uninstall argument, and cut a path down to its folder.
 */
#include "command_line.h"

#include <cstring>

#include "path_join.h"

const char* SkipProgramName(const char* commandLine) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
    // A quoted name runs to its closing quote, or to the end of the string when none comes.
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

bool ProgramFolder(const char* programPath, char* dest, std::size_t size) {
    if (size == 0) return false;
    const char* last = FindLastBackslash(programPath);
    // With no backslash the folder is empty: "game.exe" gives "" and true.
    std::size_t length = last != nullptr ? static_cast<std::size_t>(last - programPath) : 0;
    if (length >= size) {
        dest[0] = '\0';
        return false;
    }
    std::memcpy(dest, programPath, length);
    dest[length] = '\0';
    return true;
}
