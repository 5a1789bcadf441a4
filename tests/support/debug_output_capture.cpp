/*
 * Takes the debug output of all processes by owning the shared buffer and its events. The
 * constructor starts Run only when it newly created both the buffer-ready event and the mapping,
 * so an earlier viewer or capture keeps the buffer. Run hands the buffer to writers, waits for
 * data or the stop event, copies the process id and text, then appends under lock_ and notifies
 * added_. The destructor signals stop_ and joins Run before it unmaps and closes.
 */
#include "debug_output_capture.h"

#include <chrono>
#include <cstring>

namespace test {

namespace {

// The shared buffer: the writer's process id, then its NUL-terminated text.
constexpr DWORD kBufferSize = 4096;

}  // namespace

DebugOutputCapture::DebugOutputCapture() {
    bufferReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    // Read before the next create call overwrites the last error.
    bool first = bufferReady_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    dataReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                  L"DBWIN_BUFFER");
    first = first && mapping_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    // Manual reset, so once set it stays signalled for every later wait of Run.
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!first || dataReady_ == nullptr || stop_ == nullptr) return;
    view_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, kBufferSize));
    if (view_ != nullptr) thread_ = std::thread(&DebugOutputCapture::Run, this);
}

DebugOutputCapture::~DebugOutputCapture() {
    if (stop_ != nullptr) SetEvent(stop_);
    if (thread_.joinable()) thread_.join();
    if (view_ != nullptr) UnmapViewOfFile(view_);
    for (HANDLE handle : {mapping_, dataReady_, bufferReady_, stop_})
        if (handle != nullptr) CloseHandle(handle);
}

void DebugOutputCapture::Run() {
    HANDLE waits[] = {stop_, dataReady_};
    for (;;) {
        // Setting the ready event at the top of each pass lets the next writer fill the buffer
        // only after the previous text was copied.
        SetEvent(bufferReady_);
        // stop_ comes first in waits, so when both are signalled the stop wins; any other result,
        // a failed wait included, ends the thread.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
        DebugLine line;
        std::memcpy(&line.processId, view_, sizeof line.processId);
        const char* text = view_ + sizeof line.processId;
        line.text.assign(text, strnlen(text, kBufferSize - sizeof line.processId));
        while (!line.text.empty() && (line.text.back() == '\n' || line.text.back() == '\r'))
            line.text.pop_back();
        // The guard ends with the loop body, before the next SetEvent.
        std::lock_guard<std::mutex> guard(lock_);
        lines_.push_back(std::move(line));
        added_.notify_all();
    }
}

std::vector<DebugLine> DebugOutputCapture::Lines() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
}

bool DebugOutputCapture::WaitForLine(std::size_t skip,
                                     const std::function<bool(const DebugLine&)>& matches,
                                     DWORD timeoutMs, DebugLine* found) const {
    std::unique_lock<std::mutex> guard(lock_);
    // looked survives between wake-ups, so lines already checked are not tried again: with skip 3
    // and five lines, indices 3 and 4 are tried, and the next wake-up starts at 5.
    std::size_t looked = skip;
    // Returns the predicate's last result: false on timeout, leaving found untouched.
    return added_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        for (; looked < lines_.size(); ++looked) {
            if (!matches(lines_[looked])) continue;
            if (found != nullptr) *found = lines_[looked];
            return true;
        }
        return false;
    });
}

}  // namespace test
