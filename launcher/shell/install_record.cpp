/*
 * Holds the process-wide install record and builds its registry key path, refusing any result that
 * does not fit.
 */
#include "install_record.h"

#include "fixed_text.h"

InstallRecord installRecord;

bool BuildInstallKeyPath(const char* appName, char* dest, std::size_t size) {
    if (!FormatText(dest, size, "SOFTWARE\\velmora\\%s", appName)) {
        if (size > 0) dest[0] = '\0';
        return false;
    }
    return true;
}
