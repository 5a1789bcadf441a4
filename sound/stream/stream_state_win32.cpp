#include "stream/stream_state_win32.h"

#include <process.h>

#include "core/game_boundary.h"
#include "core/player_texts.h"
#include "fixed_text.h"
#include "stream/game_exception_frame_win32.h"

StreamState::StreamState(FailureReports& reports) : reports_(reports) {}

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

bool StreamState::StartThread(StreamLoop loop, StreamLoopAbandoned abandoned, void* sound) {
    CloseThreadHandles();
    started_ = OwnedHandle::Event(true);
    finished_ = OwnedHandle::Event(true);
    release_ = OwnedHandle::Event(true);
    stopRequest = false;
    loop_ = loop;
    abandoned_ = abandoned;
    sound_ = sound;
    if (started_ && finished_ && release_) {
        thread_ = OwnedHandle(
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadTop, this, 0, nullptr)));
    }
    if (!thread_) {
        CloseThreadHandles();
        return false;
    }
    // Running (or, the start failing, gone) before the game can unload the
    // library. Its start takes the DLLs' attach of it; no game code runs
    // meanwhile, in the middle of opening a stream.
    const HANDLE runs[2] = {started_.get(), thread_.get()};
    WaitForMultipleObjects(2, runs, FALSE, kStopWaitMs);
    return true;
}

void StreamState::RunLoop(void* state) {
    StreamState& self = *static_cast<StreamState*>(state);
    try {
        self.loop_(self.sound_);
    } catch (...) {
        // Nothing of this library's throws in the loop; were it ever to, the
        // stream ends as after the game's exception.
        self.abandoned_(self.sound_);
    }
}

unsigned __stdcall StreamState::ThreadTop(void* state) {
    StreamState& self = *static_cast<StreamState*>(state);
    const StreamThreadHandles handles = self.HandlesForThread();
    SetEvent(handles.started);
    if (!RunTakingGameExceptions(RunLoop, state)) self.abandoned_(self.sound_);
    // The last act: finished, then parked until released (or terminated at
    // unload), touching nothing of the sound.
    SignalObjectAndWait(handles.finished, handles.release, INFINITE, FALSE);
    return 0;
}

bool StreamState::IsThreadAlive(const ReportSite& failureSite) {
    if (!thread_) return false;
    DWORD code = 0;
    if (!calls.getExitCode(thread_.get(), &code)) {
        reports_.ReportSystemError(GetLastError(), failureSite);
        return false;
    }
    return code == STILL_ACTIVE && WaitForSingleObject(finished_.get(), 0) != WAIT_OBJECT_0;
}

DWORD StreamState::WaitFor(ThreadEnd end, const HANDLE* handles, DWORD count, DWORD timeoutMs) {
    if (end == ThreadEnd::kAtUnload) {
        return WaitForMultipleObjects(count, handles, FALSE, timeoutMs);
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        const DWORD left = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, handles, left, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + count) return woken;
        // Looking at the queue delivers the messages sent to this thread's
        // windows; nothing posted is taken from it. The window procedures that
        // they run are the game's code.
        game_boundary::InGameCode game;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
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
    const DWORD first = WaitFor(end, ends, 2, kStopWaitMs);
    bool ended = first == WAIT_OBJECT_0;
    if (first == WAIT_OBJECT_0 + 1) {
        if (end == ThreadEnd::kJoin) {
            // Released, it only returns: whether or not it has exited when the
            // wait is over, it is let go and never terminated.
            SetEvent(release_.get());
            const HANDLE exited = thread_.get();
            WaitFor(end, &exited, 1, kStopWaitMs);
            ended = true;
        } else {
            // Parked in its wait, holding nothing: ended here by design.
            ended = Terminate(terminateSite);
        }
    }
    if (!ended) {
        char text[256];
        FormatText(text, sizeof text, kStreamThreadTerminateFormat,
                   static_cast<unsigned long>(kStopWaitMs), label);
        reports_.WriteDiagnostic(text);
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
        reports_.ReportSystemError(GetLastError(), terminateSite);
        return false;
    }
    // Termination completes after the call has returned.
    WaitForSingleObject(thread_.get(), kStopWaitMs);
    return true;
}

StreamThreadHandles StreamState::HandlesForThread() const {
    return {notifyEvents_[kStopEvent].get(), started_.get(), finished_.get(), release_.get()};
}

void StreamState::ClearCounters() {
    endOfData = false;
    endHalf = 0;
    soundWritten = false;
    streamPosition = 0;
}

void StreamState::CloseThreadHandles() {
    thread_.Close();
    started_.Close();
    finished_.Close();
    release_.Close();
}

void StreamState::AbandonHandles() {
    thread_.Abandon();
    started_.Abandon();
    finished_.Abandon();
    release_.Abandon();
    for (int i = 0; i < kNotifications; ++i) {
        notifyEvents_[i].Abandon();
        notifyPositions_[i] = DSBPOSITIONNOTIFY{};
    }
}
