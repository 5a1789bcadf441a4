#include "base/data_directory_win32.h"

#include <windows.h>

#include "base/data_directory.h"

bool DataDirectory(const InstallRecord& record, std::wstring& dest, std::size_t size) {
    wchar_t tempPath[MAX_PATH + 1] = L"";
    if (record.install_path.empty()) {
        DWORD length = GetTempPathW(MAX_PATH + 1, tempPath);
        if (length == 0 || length > MAX_PATH) tempPath[0] = L'\0';
    }
    return ChooseDataDirectory(record.install_path, tempPath, dest, size);
}
