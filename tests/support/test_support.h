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
// UTF-16 text as UTF-8, and UTF-8 text in the ANSI code page.
std::string Utf8(const std::wstring& text);
std::string AnsiFromUtf8(const std::string& text);

bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty when it does not exist.
std::string ReadFileBytes(const std::string& path);
std::string ReadFileBytes(const std::wstring& path);
// The first line of a text file without its line end; empty when there is none.
std::string ReadFirstLine(const std::string& path);
bool FileExists(const std::string& path);
// head, then zero bytes up to size bytes in all; the zeros are left sparse,
// so that a file of any size costs no disk.
bool WriteFileOfSize(const std::string& path, const std::string& head, long long size);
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
// The same with an install path in UTF-16, as the game's installer may store it.
void SetInstallKey(const std::string& appName, const std::wstring& installPath,
                   const std::string& installId);
void DeleteInstallKey(const std::string& appName);

// Each start of a stand-in program appends "cmdline=", "exe=", "cwd=" and
// "acp=" lines and an empty line to "<its own path>.record", in UTF-8. With
// the program's path in the ANSI code page, the record comes in that code
// page too; with its UTF-16 path, as written.
std::string StandInRecord(const std::string& standInPath);
std::string StandInRecord(const std::wstring& standInPath);
// Waits until the record exists (the shell starts programs asynchronously).
std::string WaitForStandInRecord(const std::string& standInPath, DWORD timeoutMs);
std::string WaitForStandInRecord(const std::wstring& standInPath, DWORD timeoutMs);
// The value of "name=" in a record (its first start), or "".
std::string RecordField(const std::string& record, const std::string& name);

// A GIF file's first bytes, of the given logical screen size (the banner picture).
std::string GifHeader(int width, int height);

// How often the waits below look again.
constexpr DWORD kPollMs = 10;
// Looks at condition until it holds (true) or timeoutMs have passed (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

}  // namespace test
