#pragma once
// The debugger output (OutputDebugString) of the programs of this Wine prefix
// or Windows session, caught as a debug monitor catches it: through the
// system's shared buffer "DBWIN_BUFFER" and its two events. Only one monitor
// can listen at a time; keep one for the time a test needs it. The lines of
// this process and of the programs it starts arrive alike, each with the id
// of the process that wrote it.
//
// Threading: the monitor reads on a thread of its own; Lines and WaitForLine
// may be called from any thread.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct DebugLine {
    DWORD processId;
    std::string text;  // as written, in the ANSI code page, without the final line break
};

class DebugOutput {
  public:
    DebugOutput();
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // False when the buffer or its events could not be made (another monitor listens).
    bool listening() const { return thread_.joinable(); }
    // The lines so far that contain part (all with an empty part).
    std::vector<std::string> Lines(const std::string& part = "") const;
    // Waits up to timeoutMs for a line that contains part; that line, or "".
    std::string WaitForLine(const std::string& part, DWORD timeoutMs) const;

  private:
    void Listen();

    HANDLE buffer_ = nullptr;
    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    const char* view_ = nullptr;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    mutable std::condition_variable arrived_;
    std::vector<DebugLine> lines_;
    std::thread thread_;
};

}  // namespace test
