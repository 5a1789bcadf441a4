/*
 * Gives tests helpers for files, folders, text encodings, child processes, registry keys and
 * timing. Narrow-path helpers mostly convert through Wide (the ANSI code page) and call the wide
 * APIs, so both overloads reach the same files. ScratchFolder makes a per-process folder under the
 * temp folder and removes it whole on construction and on destruction. Process starts a child and
 * ends it in its destructor if it still runs. The record helpers read the file at a path plus
 * ".record" and poll it through WaitUntil until its closing empty line appears.
 */
#include "test_support.h"

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace test {

namespace {

// Wide calls: a test may leave names that the ANSI code page cannot hold.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Skips the entries for the folder itself and its parent, which would make the
            // recursion loop.
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // Read-only files cannot be deleted, so attributes are reset first; failures are
                // ignored.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Runs after the contents are gone, since only an empty folder can be removed.
    RemoveDirectoryW(folder.c_str());
}

std::string WithoutTrailingBackslash(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

ScratchFolder::ScratchFolder(const char* name) {
    // The process id keeps parallel test processes apart; removing first clears anything left from
    // an earlier run that had the same id.
    path_ = TempFolder() + "\\" + name + "-" + std::to_string(GetCurrentProcessId());
    RemoveTree(Wide(path_));
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(Wide(path_)); }

std::wstring Wide(const std::string& text) {
    // With -1 the count includes the terminator: "abc" gives 4, and the resize below drops it to
    // 3.
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

std::string Utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // A length of 1 or less means empty input or a failed conversion.
    if (length <= 1) return std::string();
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length) - 1);
    return bytes;
}

std::string AnsiFromUtf8(const std::string& text) {
    // UTF-8 goes through UTF-16 into the ANSI code page, with both lengths measured the same way.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 1) return std::string();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
    length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length) - 1);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    return WriteFileBytes(Wide(path), bytes);
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string ReadFileBytes(const std::string& path) { return ReadFileBytes(Wide(path)); }

std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    // A missing or unreadable file reads as empty, just like an empty file.
    if (file == nullptr) return bytes;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

std::string ReadFirstLine(const std::string& path) {
    std::string text = ReadFileBytes(path);
    // Up to the first CR or LF, or the whole text when there is none.
    return text.substr(0, text.find_first_of("\r\n"));
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

std::string BuildFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text = path;
    // The folder of the running executable, without its trailing backslash.
    return text.substr(0, text.find_last_of('\\'));
}

std::string SystemFolder() {
    char path[MAX_PATH];
    GetSystemDirectoryA(path, sizeof path);
    return WithoutTrailingBackslash(path);
}

std::string TempFolder() {
    char path[MAX_PATH];
    GetTempPathA(sizeof path, path);
    return WithoutTrailingBackslash(path);
}

Process::Process(const std::string& commandLine, const std::string& folder)
    : Process(Wide(commandLine), Wide(folder)) {}

Process::Process(const std::wstring& commandLine, const std::wstring& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command line, so it gets a terminated, writable copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info_)) {
        // A zeroed hProcess marks a process that never started; Wait then returns -1 and the
        // destructor does nothing.
        info_ = PROCESS_INFORMATION{};
    }
}

Process::~Process() {
    if (info_.hProcess == nullptr) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        // A child that still runs is ended with exit code 1 and given up to 5 s to go.
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

int Process::Wait(DWORD timeoutMs) {
    if (info_.hProcess == nullptr) return -1;
    // A timeout also gives -1.
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<int>(code);
}

bool Process::Running() const {
    return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

int RunProcess(const std::string& commandLine, const std::string& folder, DWORD timeoutMs) {
    // The process is ended when this returns, so one that times out is terminated.
    Process process(commandLine, folder);
    return process.Wait(timeoutMs);
}

void SetInstallKey(const std::string& appName, const std::string& installPath,
                   const std::string& installId) {
    HKEY key;
    std::string keyPath = "SOFTWARE\\velmora\\" + appName;
    // Creates the key when it is missing; on failure nothing is written.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // REG_SZ sizes count the terminator.
    RegSetValueExA(key, "install_path", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(installPath.c_str()),
                   static_cast<DWORD>(installPath.size() + 1));
    RegSetValueExA(key, "install_id", 0, REG_SZ, reinterpret_cast<const BYTE*>(installId.c_str()),
                   static_cast<DWORD>(installId.size() + 1));
    RegCloseKey(key);
}

void SetInstallKey(const std::string& appName, const std::wstring& installPath,
                   const std::string& installId) {
    // Writes install_id and an empty install_path first, which also creates the key, then
    // overwrites install_path with the wide path, its size in bytes including the terminator.
    SetInstallKey(appName, std::string(), installId);
    HKEY key;
    std::wstring keyPath = L"SOFTWARE\\velmora\\" + Wide(appName);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, L"install_path", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(installPath.c_str()),
                   static_cast<DWORD>((installPath.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void DeleteInstallKey(const std::string& appName) {
    std::string keyPath = "SOFTWARE\\velmora\\" + appName;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
}

std::string StandInRecord(const std::string& standInPath) {
    // The record bytes are read as UTF-8 and converted to the ANSI code page.
    return AnsiFromUtf8(StandInRecord(Wide(standInPath)));
}

std::string StandInRecord(const std::wstring& standInPath) {
    return ReadFileBytes(standInPath + L".record");
}

std::string WaitForStandInRecord(const std::string& standInPath, DWORD timeoutMs) {
    return AnsiFromUtf8(WaitForStandInRecord(Wide(standInPath), timeoutMs));
}

std::string WaitForStandInRecord(const std::wstring& standInPath, DWORD timeoutMs) {
    std::string record;
    // A record is complete once its closing empty line is written.
    WaitUntil(
        [&] {
            record = StandInRecord(standInPath);
            // On timeout the last read is returned, which may be partial or empty.
            return record.find("\n\n") != std::string::npos;
        },
        timeoutMs);
    return record;
}

std::string RecordField(const std::string& record, const std::string& name) {
    // The value runs from after "name=" to the next LF or the end: for a record "a=1" LF "b=2" LF
    // LF, field b is "2"; a missing name gives "".
    std::size_t start = record.find(name + "=");
    if (start == std::string::npos) return "";
    start += name.size() + 1;
    return record.substr(start, record.find('\n', start) - start);
}

bool WriteFileOfSize(const std::string& path, const std::string& head, long long size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    LARGE_INTEGER end;
    end.QuadPart = size;
    // Moving the pointer to size and setting the end gives a file of exactly size bytes with head
    // at its start; a size below head's length cuts head.
    bool made = WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) &&
                written == head.size() && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

std::string GifHeader(int width, int height) {
    std::string gif = "GIF89a";
    for (int value : {width, height}) {
        // Width and height go as 16-bit little-endian values: 300 gives bytes 0x2C then 0x01.
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    }
    return gif + std::string("\xF7\x00\x00", 3) + std::string(64, '\0');
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // The condition is checked before any sleep, so a true condition, or a timeout of 0, costs
        // one call only.
        if (condition()) return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(kPollMs);
    }
}

int ThreadsOfThisProcess() {
    // The snapshot lists the threads of every process; only this process's threads are counted.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

}  // namespace test
