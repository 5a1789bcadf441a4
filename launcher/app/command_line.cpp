#include "app/command_line.h"

#include <cwchar>

bool IsUninstallArgument(const wchar_t* argumentText) {
    return std::wcscmp(argumentText, L"uninstall") == 0;
}

bool ProgramFolder(const wchar_t* programPath, wchar_t* dest, std::size_t size) {
    if (size == 0) return false;
    // In UTF-16 no part of another character can be a backslash.
    const wchar_t* last = std::wcsrchr(programPath, L'\\');
    std::size_t length = last != nullptr ? static_cast<std::size_t>(last - programPath) : 0;
    if (length >= size) {
        dest[0] = L'\0';
        return false;
    }
    std::wmemcpy(dest, programPath, length);
    dest[length] = L'\0';
    return true;
}
