#include "online/temporary_file_win32.h"

#include "base/path_join.h"
#include "base/system_code_page_win32.h"
#include "fixed_text.h"
#include "online/temporary_name.h"

namespace {

// The folder part of target up to its last backslash (kept: "C:\" stays the
// root, not the current folder of drive C); "." for a bare name.
bool FolderOf(const char* target, char (&folder)[MAX_PATH]) {
    const char* separator = FindLastBackslash(target, IsSystemLeadByte);
    if (separator == nullptr) return CopyText(folder, ".");
    std::size_t length = static_cast<std::size_t>(separator - target) + 1;
    if (length >= sizeof folder) return false;
    lstrcpynA(folder, target, static_cast<int>(length + 1));
    return true;
}

}  // namespace

TemporaryFile::TemporaryFile(const char* target) {
    char folder[MAX_PATH];
    if (!FolderOf(target, folder) || GetTempFileNameA(folder, kTemporaryPrefix, 0, path_) == 0)
        return;
    created_ = true;
    // CREATE_ALWAYS: should another launcher's clean-up have taken the name
    // between its creation and this open, it is made again.
    file_ = CreateFileA(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
}

TemporaryFile::~TemporaryFile() {
    Close();
    if (created_) DeleteFileA(path_);
}

bool TemporaryFile::Write(std::string_view bytes) {
    DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    return WriteFile(file_, bytes.data(), size, &written, nullptr) && written == size;
}

bool TemporaryFile::Replace(const char* target) {
    if (!Close()) return false;
    if (!MoveFileExA(path_, target, MOVEFILE_REPLACE_EXISTING)) return false;
    created_ = false;
    return true;
}

bool TemporaryFile::Close() {
    if (file_ == INVALID_HANDLE_VALUE) return true;
    bool closed = CloseHandle(file_) != FALSE;
    file_ = INVALID_HANDLE_VALUE;
    return closed;
}

void RemoveStaleTemporaries(const char* target) {
    char folder[MAX_PATH];
    char name[16];
    char pattern[MAX_PATH];
    if (!FolderOf(target, folder) || !FormatText(name, sizeof name, "%s*.tmp", kTemporaryPrefix) ||
        !JoinPath(pattern, sizeof pattern, folder, name, IsSystemLeadByte))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        char path[MAX_PATH];
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsLauncherTemporaryName(found.cFileName) &&
            JoinPath(path, sizeof path, folder, found.cFileName, IsSystemLeadByte))
            DeleteFileA(path);  // fails for a file open without shared deletion
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
