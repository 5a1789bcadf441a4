#pragma once
// Helpers for the Windows-side tests: scratch folders, files, processes, the
// install key in the registry and the records of the stand-in programs.
#include <windows.h>

#include <functional>
#include <string>

namespace test {

// A fresh, empty folder under the temporary folder, removed when destroyed.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

// text in the ANSI code page as UTF-16.
std::wstring Wide(const std::string& text);

bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty when it does not exist.
std::string ReadFileBytes(const std::string& path);
// The first line of a text file without its line end; empty when there is none.
std::string ReadFirstLine(const std::string& path);
bool FileExists(const std::string& path);
bool CopyFileTo(const std::string& from, const std::string& to);

// The folder of the running test program (where launcher.exe, standin.exe
// and the other build outputs are found).
std::string BuildFolder();
std::string SystemFolder();
std::string TempFolder();

// Starts commandLine in folder (empty: inherit), waits up to timeoutMs.
// Returns the exit code, or -1 on time-out (the process is then killed) or
// when it could not be started.
int RunProcess(const std::string& commandLine, const std::string& folder, DWORD timeoutMs);

class Process {
  public:
    Process(const std::string& commandLine, const std::string& folder);
    Process(const std::wstring& commandLine, const std::wstring& folder);
    ~Process();  // kills the process if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool started() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }
    // Exit code, or -1 on time-out.
    int Wait(DWORD timeoutMs);
    bool Running() const;

  private:
    PROCESS_INFORMATION info_{};
};

// The threads that this process has now.
int ThreadsOfThisProcess();

// HKLM\SOFTWARE\velmora\<appName> with the two values, or without the key.
void SetInstallKey(const std::string& appName, const std::string& installPath,
                   const std::string& installId);
void DeleteInstallKey(const std::string& appName);

// Each start of a stand-in program appends "cmdline=", "exe=" and "cwd="
// lines and an empty line to "<its own path>.record".
std::string StandInRecord(const std::string& standInPath);
// Waits until the record exists (the shell starts programs asynchronously).
std::string WaitForStandInRecord(const std::string& standInPath, DWORD timeoutMs);
// The value of "name=" in a record (its first start), or "".
std::string RecordField(const std::string& record, const std::string& name);

// How often the waits below look again.
constexpr DWORD kPollMs = 10;
// Looks at condition until it holds (true) or timeoutMs have passed (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

}  // namespace test
