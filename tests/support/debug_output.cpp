/*
 * Acts as the system's debug monitor. The constructor creates the shared DBWIN_BUFFER mapping and
 * its two events. Only when it created the mapping first and got both events does it map a
 * read-only view and start Listen on its own thread. Listen copies each text a writer signals,
 * hands the buffer back, appends the line under lock_ and wakes WaitForLine. Lines and WaitForLine
 * search the stored lines by substring. The destructor stops and joins the thread before it unmaps
 * the view and closes the handles.
 */
#include "debug_output.h"

#include <chrono>
#include <cstring>

namespace test {

namespace {

// The buffer: the writer's process id, then its text with a terminator.
constexpr DWORD kBufferSize = 4096;

}  // namespace

DebugOutput::DebugOutput() {
    buffer_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                 "DBWIN_BUFFER");
    // GetLastError must be read right after CreateFileMappingA; ERROR_ALREADY_EXISTS means another
    // monitor owns the buffer, so this one never starts its thread and listening() stays false.
    bool first = buffer_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    // Auto-reset and created signalled, so the first writer may use the buffer at once.
    bufferReady_ = CreateEventA(nullptr, FALSE, TRUE, "DBWIN_BUFFER_READY");
    dataReady_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
    if (!first || bufferReady_ == nullptr || dataReady_ == nullptr) return;
    view_ = static_cast<const char*>(MapViewOfFile(buffer_, FILE_MAP_READ, 0, 0, kBufferSize));
    if (view_ == nullptr) return;
    thread_ = std::thread([this] { Listen(); });
}

DebugOutput::~DebugOutput() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (view_ != nullptr) UnmapViewOfFile(view_);
    for (HANDLE handle : {buffer_, bufferReady_, dataReady_}) {
        if (handle != nullptr) CloseHandle(handle);
    }
}

void DebugOutput::Listen() {
    while (!stop_) {
        // The 50 ms timeout lets the loop see stop_ and end soon after the destructor sets it.
        if (WaitForSingleObject(dataReady_, 50) != WAIT_OBJECT_0) continue;
        DWORD processId;
        std::memcpy(&processId, view_, sizeof processId);
        const char* text = view_ + sizeof processId;
        // strnlen is bounded by the space after the process id, so a text without a terminator
        // still ends inside the view.
        std::string line(text, strnlen(text, kBufferSize - sizeof processId));
        // Signalled as soon as the text is copied, so the writer is not held while the line is
        // trimmed and stored.
        SetEvent(bufferReady_);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.push_back({processId, line});
        }
        arrived_.notify_all();
    }
}

std::vector<std::string> DebugOutput::Lines(const std::string& part) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> found;
    for (const DebugLine& line : lines_) {
        if (line.text.find(part) != std::string::npos) found.push_back(line.text);
    }
    return found;
}

std::string DebugOutput::WaitForLine(const std::string& part, DWORD timeoutMs) const {
    std::unique_lock<std::mutex> guard(lock_);
    std::string found;
    // The predicate rescans every stored line on each wake-up and takes the first match in arrival
    // order; on timeout found stays empty.
    arrived_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        for (const DebugLine& line : lines_) {
            if (line.text.find(part) != std::string::npos) {
                found = line.text;
                return true;
            }
        }
        return false;
    });
    return found;
}

}  // namespace test
