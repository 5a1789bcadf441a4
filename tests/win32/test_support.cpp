/*
 * Gives the Windows tests scratch folders, file reading and writing, folder lookups, child
 * processes, install registry keys and polling helpers. ScratchFolder removes any leftover folder
 * of the same name, creates it and removes the whole tree again when destroyed. Process starts a
 * command line and, when destroyed, terminates the child if it still runs; RunProcess starts one
 * and waits for its exit code. WaitUntil, WaitForStandInRecord and ThreadsOfThisProcess let a test
 * poll for a state reached by another thread or process. Failures of the system calls are mostly
 * ignored here; callers see them as missing files, empty text or -1.
 */
#include "test_support.h"

#include <tlhelp32.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace test {

namespace {

// Depth first: a folder's entries are removed before RemoveDirectoryA, which fails on a non-empty
// folder.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // Clears read-only and other attributes first, since DeleteFileA fails on a
                // read-only file.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string WithoutTrailingBackslash(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

ScratchFolder::ScratchFolder(const char* name) {
    // The process id in the name keeps test runs running at once apart; "x" in process 40 gives
    // TEMP\x-40.
    path_ = TempFolder() + "\\" + name + "-" + std::to_string(GetCurrentProcessId());
    RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // True only if opening and the whole write succeeded.
    return static_cast<bool>(out);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    // Cuts from the last backslash: C:\b\t.exe gives C:\b.
    return text.substr(0, text.find_last_of('\\'));
}

std::string SystemFolder() {
    char path[MAX_PATH];
    GetSystemDirectoryA(path, sizeof path);
    return WithoutTrailingBackslash(path);
}

std::string TempFolder() {
    char path[MAX_PATH];
    // GetTempPathA ends its path with a backslash; it is cut so that callers can add "\\" and a
    // name.
    GetTempPathA(sizeof path, path);
    return WithoutTrailingBackslash(path);
}

Process::Process(const std::string& commandLine, const std::string& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // CreateProcessA may write into its command line, so it gets a writable, terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info_)) {
        // Zeroed on failure so that Wait and the destructor see a null process handle and do
        // nothing.
        info_ = PROCESS_INFORMATION{};
    }
}

Process::~Process() {
    if (info_.hProcess == nullptr) return;
    // A wait of 0 only tests whether the child still runs; a running one is ended with code 1 and
    // given up to 5000 ms to go.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

int Process::Wait(DWORD timeoutMs) {
    if (info_.hProcess == nullptr) return -1;
    // -1 on a timeout, a failed wait or a process never started.
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<int>(code);
}

int RunProcess(const std::string& commandLine, const std::string& folder, DWORD timeoutMs) {
    Process process(commandLine, folder);
    return process.Wait(timeoutMs);
}

void SetInstallKey(const std::string& appName, const std::string& installPath,
                   const std::string& installId) {
    HKEY key;
    std::string keyPath = "SOFTWARE\\velmora\\" + appName;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExA(key, "install_path", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(installPath.c_str()),
                   static_cast<DWORD>(installPath.size() + 1));
    RegSetValueExA(key, "install_id", 0, REG_SZ, reinterpret_cast<const BYTE*>(installId.c_str()),
                   static_cast<DWORD>(installId.size() + 1));
    RegCloseKey(key);
}

void DeleteInstallKey(const std::string& appName) {
    std::string keyPath = "SOFTWARE\\velmora\\" + appName;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
}

std::string StandInRecord(const std::string& standInPath) {
    return ReadFileBytes(standInPath + ".record");
}

std::string WaitForStandInRecord(const std::string& standInPath, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        std::string record = StandInRecord(standInPath);
        // A record is complete once its closing empty line is written.
        if (record.find("\n\n") != std::string::npos) return record;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
        if (GetTickCount() - start >= timeoutMs) return record;
        Sleep(50);
    }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    // Returns true at once if condition already holds; otherwise it is checked about every
    // millisecond until timeoutMs has passed.
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
    return true;
}

int ThreadsOfThisProcess() {
    // The snapshot lists the threads of every process, so they are filtered by owner below.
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
