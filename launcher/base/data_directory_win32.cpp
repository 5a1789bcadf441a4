/*
 * Finds the data directory of this machine from the install record, or from the temporary folder
 * when there is no install path.
 */
#include "base/data_directory_win32.h"

#include <windows.h>

#include "base/data_directory.h"
#include "base/system_code_page_win32.h"

bool DataDirectory(const InstallRecord& record, char* dest, std::size_t size) {
    char tempPath[MAX_PATH + 1] = "";
    if (record.install_path[0] == '\0') {
        DWORD length = GetTempPathA(sizeof tempPath, tempPath);
        // A zero return is a failure, and a length at or past the buffer did not fit. Either
        // leaves tempPath empty.
        if (length == 0 || length >= sizeof tempPath) tempPath[0] = '\0';
    }
    return ChooseDataDirectory(record.install_path, tempPath, dest, size, IsSystemLeadByte);
}
