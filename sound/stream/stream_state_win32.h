#pragma once
// What a sound's stream thread shares with the game's thread, and the
// thread's life: started with a handle of our own, asked to end by a flag,
// waited for (never longer than kStopWaitMs), its handles closed once it has
// ended. The thread's handle and the events are owners that close themselves
// (stream/owned_handle_win32.h).
//
// Threading rule. Two threads use this state: the game's thread, which runs
// every operation of the sound (among them StartThread and EndThread here),
// and the stream thread. Both sides read and write the atomics, and nothing
// else of it. The handles and notification records are the game thread's:
// made before the thread starts, closed after it has ended; the stream thread
// takes copies of the handles it needs when it starts (HandlesForThread) and
// only waits on and signals those. No lock is taken.
//
// The thread runs the sound's loop under a frame that takes the game's C++
// exceptions (stream/game_exception_frame_win32.h): a report callback of the
// game's that throws on the stream thread ends the loop, and the stream ends
// as after a refill that failed for good, instead of the process.
//
// The start of the thread is waited for: StartThread returns once the thread
// runs the library's code. A new thread first waits for the system's loader
// lock (to attach the process's DLLs to it); unloaded before that, the library
// could neither wait for it (the unload holds that lock) nor terminate it (it
// may hold the system's own locks on its way in), and the thread would later
// run code that is gone.
//
// The end of the thread is a handshake: when its loop is over, the stream
// thread signals "finished" and waits, touching nothing of the sound, until
// the game thread either releases it or, while the library is being unloaded,
// terminates it there. Unloading runs under the system's loader lock, and a
// thread cannot exit while another holds that lock: a thread parked in that
// wait holds nothing and is ended safely by force, so the unload ends at once.
// A released thread touches nothing of the library again: it is never
// terminated, however long the system takes to end it. A thread that does not
// finish its loop within kStopWaitMs (held in a message box of a report, or in
// the game's callback) is terminated wherever it is, as the last resort.
//
// While the game's thread waits for its stream thread to end it lets messages
// sent to its windows through, so that a report callback on the stream thread
// that waits on the game's window (SendMessage) completes. Not at unload: the
// game's code does not run under the loader lock.

// The platform's DirectSound declarations, for the notification records.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <atomic>
#include <cstdint>

#include "core/failure_report.h"
#include "core/report_sites.h"
#include "stream/owned_handle_win32.h"

// The system's calls on a thread that can fail, replaceable so that the
// tests can make them fail.
struct ThreadCalls {
    BOOL(WINAPI* getExitCode)(HANDLE thread, LPDWORD code) = GetExitCodeThread;
    BOOL(WINAPI* terminate)(HANDLE thread, DWORD code) = TerminateThread;
};

// How EndThread ends a thread that has finished its loop.
enum class ThreadEnd {
    kJoin,      // release it and let it exit
    kAtUnload,  // under the loader lock, where it cannot exit: terminate it
};

// The handles the stream thread uses, taken once when it starts: the game
// thread may let go of its own copies of them (see EndThread).
struct StreamThreadHandles {
    HANDLE stopEvent;  // the buffer's stop notification
    HANDLE started;
    HANDLE finished;
    HANDLE release;
};

// The stream's loop, run on the stream thread; returns when the stream is
// over. And what ends the stream when the game's exception ended the loop.
typedef void (*StreamLoop)(void* sound);
typedef void (*StreamLoopAbandoned)(void* sound);

class StreamState {
  public:
    static constexpr DWORD kStopWaitMs = 2000;
    // The events of notification positions 0, 1 and the stop.
    static constexpr int kNotifications = 3;
    static constexpr int kStopEvent = 2;

    // Failed system calls and terminations are reported to reports.
    explicit StreamState(FailureReports& reports);
    ~StreamState();
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

    // Makes the three events (auto-reset, not signalled, unnamed) and the
    // positions: 0, halfSize, and the buffer's stop. false when an event
    // cannot be made; nothing is left open then.
    bool CreateNotifications(uint32_t halfSize);
    void CloseNotifications();

    // Starts loop(sound) on a thread of its own, with the stop flag cleared,
    // and waits (at most kStopWaitMs) until the thread runs; when the game's
    // exception ends the loop, abandoned(sound) runs on that thread before it
    // finishes. false when it cannot start; nothing is left open then.
    bool StartThread(StreamLoop loop, StreamLoopAbandoned abandoned, void* sound);
    // Whether the thread still streams (it has not finished its loop). A
    // failure to ask is reported at the given site.
    bool IsThreadAlive(const ReportSite& failureSite);
    // Asks the thread to end and ends it as described above; a failed
    // termination is reported at terminateSite. Then closes every handle,
    // the notification events too. label names the caller in the debugger
    // output when the thread had to be terminated. Nothing happens to a
    // sound without a thread, but its events are closed.
    void EndThread(const char* label, ThreadEnd end, const ReportSite& terminateSite);
    // For the stream's loop, when it starts.
    StreamThreadHandles HandlesForThread() const;
    // Clears the counters of a stream for the next one.
    void ClearCounters();
    // The thread started and not yet ended by EndThread, or null.
    HANDLE thread() const { return thread_.get(); }
    // The notification positions to register: the events' and the offsets.
    DSBPOSITIONNOTIFY* notifyPositions() { return notifyPositions_; }

    // Shared with the stream thread.
    std::atomic<bool> stopRequest{false};
    // The source has ended; endHalf holds its last sound.
    std::atomic<bool> endOfData{false};
    std::atomic<uint32_t> endHalf{0};
    // A refill has written sound from the source.
    std::atomic<bool> soundWritten{false};
    // Bytes of the source played, see stream/played_bytes.h.
    std::atomic<uint32_t> streamPosition{0};

    // The system's calls on the thread; the tests replace them.
    ThreadCalls calls;

  private:
    // The thread's procedure: the loop under the frame, then the handshake.
    static unsigned __stdcall ThreadTop(void* state);
    static void RunLoop(void* state);
    // Waits for one of handles, letting sent messages through unless end
    // is kAtUnload. The result of WaitForMultipleObjects.
    static DWORD WaitFor(ThreadEnd end, const HANDLE* handles, DWORD count, DWORD timeoutMs);
    // true when the thread was terminated.
    bool Terminate(const ReportSite& terminateSite);
    void CloseThreadHandles();
    // Lets go of every handle without closing it (see EndThread).
    void AbandonHandles();

    FailureReports& reports_;
    // Set before the thread starts, read by it.
    StreamLoop loop_ = nullptr;
    StreamLoopAbandoned abandoned_ = nullptr;
    void* sound_ = nullptr;

    // The game thread's.
    OwnedHandle thread_;
    OwnedHandle notifyEvents_[kNotifications];
    DSBPOSITIONNOTIFY notifyPositions_[kNotifications] = {};
    // Manual-reset: signalled by the thread when it runs the library's code,
    // when its loop is over, and by the game thread to let it return.
    OwnedHandle started_;
    OwnedHandle finished_;
    OwnedHandle release_;
};
