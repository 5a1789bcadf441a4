/*
 * Builds the install key path and decides whether a registry value fits its field.
 */
#include "base/install_record.h"

#include "fixed_text.h"

bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size) {
    if (!FormatText(dest, size, "SOFTWARE\\velmora\\%s", appName)) {
        if (size > 0) dest[0] = '\0';
        return false;
    }
    return true;
}

void KeepValueIfItFits(char* field, std::size_t size, const ValueQuery& query) {
    if (size == 0) return;
    // Terminated means the reported bytes end in a NUL inside the field. For example, "abcd\0" is
    // 5 bytes in a field of 8.
    bool terminated = query.bytes > 0 && query.bytes <= size && field[query.bytes - 1] == '\0';
    if (!query.succeeded || !query.isString || (!terminated && query.bytes >= size)) {
        field[0] = '\0';
        return;
    }
    // The test above ensures bytes < size here.
    if (!terminated) field[query.bytes] = '\0';
}
