#include "online/transport/temporary_file_win32.h"

#include <cwchar>
#include <utility>

#include "base/path_join.h"
#include "online/transport/temporary_name.h"

namespace {

// The folder part of target up to its last backslash (kept: "C:\" stays the
// root, not the current folder of drive C); "." for a bare name. False when
// it is too long for the system's temporary-name call.
bool FolderOf(const std::wstring& target, std::wstring& folder) {
    std::size_t separator = target.rfind(L'\\');
    folder = separator == std::wstring::npos ? L"." : target.substr(0, separator + 1);
    return folder.size() < MAX_PATH;
}

}  // namespace

TemporaryFile::TemporaryFile(std::wstring target) : target_(std::move(target)) {
    std::wstring folder;
    if (!FolderOf(target_, folder) ||
        GetTempFileNameW(folder.c_str(), kTemporaryPrefix, 0, path_) == 0)
        return;
    created_ = true;
    // CREATE_ALWAYS: should another launcher's clean-up have taken the name
    // between its creation and this open, it is made again.
    file_ = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
}

TemporaryFile::~TemporaryFile() {
    Close();
    if (created_) DeleteFileW(path_);
}

bool TemporaryFile::Write(std::string_view bytes) {
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    return WriteFile(file_, bytes.data(), size, &written, nullptr) && written == size;
}

bool TemporaryFile::Replace() {
    if (!Close()) return false;
    if (!MoveFileExW(path_, target_.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    created_ = false;
    return true;
}

bool TemporaryFile::Close() {
    if (file_ == INVALID_HANDLE_VALUE) return true;
    bool closed = CloseHandle(file_) != FALSE;
    file_ = INVALID_HANDLE_VALUE;
    return closed;
}

bool MakeTemporaryName(const std::wstring& target, std::wstring& name) {
    std::wstring folder;
    wchar_t path[MAX_PATH];
    if (!FolderOf(target, folder) ||
        GetTempFileNameW(folder.c_str(), kTemporaryPrefix, 0, path) == 0)
        return false;
    name = path;
    return true;
}

void RemoveStaleTemporaries(const std::wstring& target) {
    std::wstring folder;
    std::wstring pattern;
    if (!FolderOf(target, folder) ||
        !JoinPath(pattern, MAX_PATH, folder, std::wstring(kTemporaryPrefix) + L"*.tmp"))
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring path;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsLauncherTemporaryName(found.cFileName) &&
            JoinPath(path, MAX_PATH, folder, found.cFileName) &&
            _wcsicmp(path.c_str(), target.c_str()) != 0)
            DeleteFileW(path.c_str());  // fails for a file open without shared deletion
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
