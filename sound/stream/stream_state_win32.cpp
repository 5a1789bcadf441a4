#include "stream/stream_state_win32.h"

#include <process.h>

#include "core/failure_report.h"
#include "fixed_text.h"

void ReportLastError(const ReportSite& site) { ReportSystemError(GetLastError(), site); }

StreamState::StreamState() = default;

StreamState::~StreamState() = default;

bool StreamState::CreateNotifications(uint32_t halfSize) {
    CloseNotifications();
    const DWORD offsets[kNotifications] = {0, halfSize, static_cast<DWORD>(DSBPN_OFFSETSTOP)};
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents_[i] = OwnedHandle::Event(false);
        if (!notifyEvents_[i]) {
            CloseNotifications();
            return false;
        }
        notifyPositions_[i].dwOffset = offsets[i];
        notifyPositions_[i].hEventNotify = notifyEvents_[i].get();
    }
    return true;
}

void StreamState::CloseNotifications() {
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents_[i].Close();
        notifyPositions_[i] = DSBPOSITIONNOTIFY{};
    }
}

bool StreamState::StartThread(unsigned(__stdcall* procedure)(void*), void* argument) {
    CloseThreadHandles();
    finished_ = OwnedHandle::Event(true);
    release_ = OwnedHandle::Event(true);
    stopRequest = false;
    if (finished_ && release_) {
        thread_ = OwnedHandle(
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, procedure, argument, 0, nullptr)));
    }
    if (!thread_) {
        CloseThreadHandles();
        return false;
    }
    return true;
}

bool StreamState::IsThreadAlive(const ReportSite& failureSite) {
    if (!thread_) return false;
    DWORD code = 0;
    if (!calls.getExitCode(thread_.get(), &code)) {
        ReportLastError(failureSite);
        return false;
    }
    return code == STILL_ACTIVE && WaitForSingleObject(finished_.get(), 0) != WAIT_OBJECT_0;
}

void StreamState::EndThread(const char* label, ThreadEnd end, const ReportSite& terminateSite) {
    if (!thread_) {
        stopRequest = false;
        CloseNotifications();
        return;
    }
    stopRequest = true;
    // A thread that has exited (or was ended with the process) signals its
    // handle; one that has finished its loop signals finished.
    const HANDLE ends[2] = {thread_.get(), finished_.get()};
    const DWORD first = WaitForMultipleObjects(2, ends, FALSE, kStopWaitMs);
    bool ended = first == WAIT_OBJECT_0;
    if (first == WAIT_OBJECT_0 + 1) {
        if (end == ThreadEnd::kJoin) {
            SetEvent(release_.get());
            ended = WaitForSingleObject(thread_.get(), kStopWaitMs) == WAIT_OBJECT_0;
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
    AbandonHandles();
}

bool StreamState::Terminate(const ReportSite& terminateSite) {
    if (!calls.terminate(thread_.get(), 0)) {
        ReportLastError(terminateSite);
        return false;
    }
    // Termination completes after the call has returned.
    WaitForSingleObject(thread_.get(), kStopWaitMs);
    return true;
}

StreamThreadHandles StreamState::HandlesForThread() const {
    return {notifyEvents_[kStopEvent].get(), finished_.get(), release_.get()};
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
    thread_.Close();
    finished_.Close();
    release_.Close();
}

void StreamState::AbandonHandles() {
    thread_.Abandon();
    finished_.Abandon();
    release_.Abandon();
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents_[i].Abandon();
        notifyPositions_[i] = DSBPOSITIONNOTIFY{};
    }
}
