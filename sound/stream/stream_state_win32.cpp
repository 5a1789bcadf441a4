#include "stream/stream_state_win32.h"

#include <process.h>

#include "core/failure_report.h"
#include "fixed_text.h"

namespace {

void CloseAndClear(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

void ReportLastError(const ReportSite& site) { ReportSystemError(GetLastError(), site); }

StreamState::StreamState() = default;

StreamState::~StreamState() {
    CloseThreadHandles();
    CloseNotifications();
}

bool StreamState::CreateNotifications(uint32_t halfSize) {
    CloseNotifications();
    const DWORD offsets[kNotifications] = {0, halfSize, static_cast<DWORD>(DSBPN_OFFSETSTOP)};
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (notifyEvents[i] == nullptr) {
            CloseNotifications();
            return false;
        }
        notifyPositions[i].dwOffset = offsets[i];
        notifyPositions[i].hEventNotify = notifyEvents[i];
    }
    return true;
}

void StreamState::CloseNotifications() {
    for (int i = 0; i < kNotifications; ++i) {
        CloseAndClear(notifyEvents[i]);
        notifyPositions[i] = DSBPOSITIONNOTIFY{};
    }
}

bool StreamState::StartThread(unsigned(__stdcall* procedure)(void*), void* argument) {
    CloseThreadHandles();
    finished_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    stopRequest = false;
    if (finished_ != nullptr && release_ != nullptr) {
        streamThread =
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, procedure, argument, 0, nullptr));
    }
    if (streamThread == nullptr) {
        CloseThreadHandles();
        return false;
    }
    return true;
}

bool StreamState::IsThreadAlive(const ReportSite& failureSite) {
    if (streamThread == nullptr) return false;
    DWORD code = 0;
    if (!calls.getExitCode(streamThread, &code)) {
        ReportLastError(failureSite);
        return false;
    }
    return code == STILL_ACTIVE && WaitForSingleObject(finished_, 0) != WAIT_OBJECT_0;
}

void StreamState::EndThread(const char* label, ThreadEnd end, const ReportSite& terminateSite) {
    if (streamThread == nullptr) {
        stopRequest = false;
        CloseNotifications();
        return;
    }
    stopRequest = true;
    // A thread that has exited (or was ended with the process) signals its
    // handle; one that has finished its loop signals finished.
    const HANDLE ends[2] = {streamThread, finished_};
    const DWORD first = WaitForMultipleObjects(2, ends, FALSE, kStopWaitMs);
    bool ended = first == WAIT_OBJECT_0;
    if (first == WAIT_OBJECT_0 + 1) {
        if (end == ThreadEnd::kJoin) {
            SetEvent(release_);
            ended = WaitForSingleObject(streamThread, kStopWaitMs) == WAIT_OBJECT_0;
        } else {
            // Parked in its wait, holding nothing: ended here by design.
            ended = Terminate(terminateSite);
        }
    }
    if (!ended) {
        char text[256];
        FormatText(text, sizeof text,
                   "ストリームのスレッドが %lu ms 以内に終わらないため、強制終了します (%s)。",
                   static_cast<unsigned long>(kStopWaitMs), label);
        WriteDiagnostic(text);
        ended = Terminate(terminateSite);
    }
    if (ended) {
        stopRequest = false;
        CloseThreadHandles();
        CloseNotifications();
        return;
    }
    // A thread that could not be ended runs on. It must find the stop flag
    // set, and its handles are let go without being closed, so that it can
    // never wait on or signal an object that took over a handle's value.
    streamThread = finished_ = release_ = nullptr;
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents[i] = nullptr;
        notifyPositions[i] = DSBPOSITIONNOTIFY{};
    }
}

bool StreamState::Terminate(const ReportSite& terminateSite) {
    if (!calls.terminate(streamThread, 0)) {
        ReportLastError(terminateSite);
        return false;
    }
    // Termination completes after the call has returned.
    WaitForSingleObject(streamThread, kStopWaitMs);
    return true;
}

StreamThreadHandles StreamState::HandlesForThread() const {
    return {notifyEvents[kStopEvent], finished_, release_};
}

void StreamState::FinishOnStreamThread(const StreamThreadHandles& handles) {
    SignalObjectAndWait(handles.finished, handles.release, INFINITE, FALSE);
}

void StreamState::ClearCounters() {
    endOfData = false;
    endHalf = 0;
    soundWritten = false;
    streamPosition = 0;
}

void StreamState::CloseThreadHandles() {
    CloseAndClear(streamThread);
    CloseAndClear(finished_);
    CloseAndClear(release_);
}
