#pragma once
// The debugger output of the programs that a test starts, as a debugger
// viewer on Windows reads it: while a capture lives, every
// OutputDebugString call of a process of this Wine prefix (or Windows
// session) hands its text to it through the system's shared buffer
// ("DBWIN_BUFFER", with the events "DBWIN_BUFFER_READY" and
// "DBWIN_DATA_READY"). One capture at a time: a second one, or a debugger
// viewer that already runs, makes it fail to listen.
//
// Threading: the capture's own thread takes each text from the buffer and
// appends it under the capture's lock; Lines and WaitForLine may be called
// from any thread.
#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct DebugLine {
    DWORD processId;
    std::string text;  // in the system's code page, without its line end
};

class DebugOutputCapture {
  public:
    DebugOutputCapture();
    ~DebugOutputCapture();  // stops taking texts and waits for its thread
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    bool listening() const { return view_ != nullptr; }
    // Every line taken so far, in order.
    std::vector<DebugLine> Lines() const;
    // Waits up to timeoutMs for a line taken after the first skip lines that
    // matches; true and the line in found when one came.
    bool WaitForLine(std::size_t skip, const std::function<bool(const DebugLine&)>& matches,
                     DWORD timeoutMs, DebugLine* found = nullptr) const;

  private:
    void Run();

    HANDLE bufferReady_ = nullptr;
    HANDLE dataReady_ = nullptr;
    HANDLE mapping_ = nullptr;
    const char* view_ = nullptr;
    HANDLE stop_ = nullptr;
    std::thread thread_;
    mutable std::mutex lock_;
    mutable std::condition_variable added_;
    std::vector<DebugLine> lines_;
};

}  // namespace test
