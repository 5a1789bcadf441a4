#include "base/install_record.h"

#include "base/path_join.h"
#include "fixed_text.h"

bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size) {
    if (!FormatText(dest, size, "SOFTWARE\\velmora\\%s", appName)) {
        if (size > 0) dest[0] = '\0';
        return false;
    }
    return true;
}

std::wstring KeptValue(const wchar_t* buffer, const ValueQuery& query, std::size_t fieldSize) {
    if (!query.succeeded || !query.isString) return std::wstring();
    std::wstring value(buffer, query.units);
    std::size_t end = value.find(L'\0');
    if (end != std::wstring::npos) value.resize(end);
    return FitsField(value, fieldSize) ? value : std::wstring();
}
